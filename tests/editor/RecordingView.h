/*
 * An editor::EditorView that needs no window. Each setter stores its argument in a plain field or
 * bumps a counter, each getter reads those fields back, and ask answers from a queue, so a test
 * can drive the editor's commands and then read every visible effect directly. The initial values
 * are the view's starting look. Setup fields such as unknownFonts and answers must be filled
 * before the command that consults them runs.
 */
#pragma once
// An EditorView that keeps what the commands show, so tests read every
// visible effect without a window.

#include "editor/EditorView.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testutil {

struct RecordingView : editor::EditorView {
    QString fields[5];
    bool white[5] = {true, false, false, false, false};
    bool arrow[5] = {true, false, false, false, false};
    QString fonts[5];
    double sizes[5] = {12, 14.25, 12, 12, 12};
    int focused = -1;
    bool caretAtEnd = false;
    QString prompt, leftLight, rightLight, info, position, caption, chosenFont;
    bool saveShown = false;
    // boxText returns these starting texts until a command overwrites one. A box missing from the
    // map reads as an empty QString through value().
    QMap<editor::HeaderBox, QString> boxes = {{editor::HeaderBox::FileName, "unbenannt"},
                                              {editor::HeaderBox::Title, "Hier einen Titel eingeben"},
                                              {editor::HeaderBox::Language, "Sprache eingeben"},
                                              {editor::HeaderBox::Source, "Quelle der Datei"},
                                              {editor::HeaderBox::FontCode, "LA"}};
    // Holds only the boxes a command has enabled or disabled. A box never touched is absent rather
    // than false.
    QMap<editor::HeaderBox, bool> boxEnabled;
    bool redArrow[4] = {true, true, true, true};
    QString special[19];
    // All 19 special-character buttons start shown. setSpecialChar shows a button again and
    // hideSpecialChar hides it, so the flags follow the last call for each button.
    bool specialShown[19] = {true, true, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, true, true, true, true};
    bool german[9] = {};
    int fontButtonFocused = -1;
    QStringList opened;
    // A test lists font families here to make setFieldFont fail for them.
    QStringList unknownFonts; // setFieldFont fails for these
    int centred = 0, bordered = 0;
    QStringList infoLog; // every info line written, in order

    QString fieldText(int k) const override { return fields[k]; }
    void setFieldText(int k, const QString& text) override { fields[k] = text; }
    void setFieldWhite(int k, bool w) override { white[k] = w; }
    void setArrowShown(int k, bool shown) override { arrow[k] = shown; }
    void focusField(int k, bool atEnd) override
    {
        focused = k;
        caretAtEnd = atEnd;
    }
    // A listed family returns false and leaves fonts[k] as it was. Any other family is recorded
    // and accepted.
    bool setFieldFont(int k, const QString& family) override
    {
        if (unknownFonts.contains(family))
            return false;
        fonts[k] = family;
        return true;
    }
    void setFieldPointSize(int k, double points) override { sizes[k] = points; }
    void setPrompt(const QString& t) override { prompt = t; }
    void setLights(const QString& l, const QString& r) override
    {
        leftLight = l;
        rightLight = r;
    }
    // info keeps only the latest line while infoLog keeps each one, so a test can check a message
    // that a later one has already overwritten.
    void setInfo(const QString& t) override
    {
        info = t;
        infoLog << t;
    }
    void setPosition(const QString& t) override { position = t; }
    void showSaveButton() override { saveShown = true; }
    void setCaption(const QString& t) override { caption = t; }
    void centre() override { ++centred; }
    void thickBorder() override { ++bordered; }
    void openInBrowser(const QString& a) override { opened << a; }
    QString boxText(editor::HeaderBox b) const override { return boxes.value(b); }
    void setBoxText(editor::HeaderBox b, const QString& t) override { boxes[b] = t; }
    void setBoxEnabled(editor::HeaderBox b, bool e) override { boxEnabled[b] = e; }
    void setRedArrowShown(int i, bool s) override { redArrow[i] = s; }
    void setChosenFont(const QString& t) override { chosenFont = t; }
    void focusFontModeButton(int i) override { fontButtonFocused = i; }
    void setSpecialChar(int j, const QString& c) override
    {
        special[j] = c;
        specialShown[j] = true;
    }
    void hideSpecialChar(int j) override { specialShown[j] = false; }
    bool germanCharShown(int j) const override { return german[j]; }
    void setGermanCharShown(int j, bool s) override { german[j] = s; }

    QList<platform::MsgAnswer> answers;
    QStringList asked; // titles of the boxes shown
    // Records the title and hands back the next queued answer. Once the queue is empty every
    // further box is answered No, so a test that queues nothing sees each question declined.
    platform::MsgAnswer ask(const QString&, platform::MsgButtons, platform::MsgIcon, const QString& title,
                            int) override
    {
        asked << title;
        return answers.isEmpty() ? platform::MsgAnswer::No : answers.takeFirst();
    }

    // The special-character captions shown, in button order.
    QStringList shownSpecials() const
    {
        // Hidden buttons are skipped, so if buttons 0 to 6 carry captions and 7 to 18 are hidden,
        // the list holds exactly those seven captions.
        QStringList r;
        for (int j = 0; j < 19; ++j)
            if (specialShown[j])
                r << special[j];
        return r;
    }
};

} // namespace testutil
