/*
 * Reads the phonetic key table once from a JSON resource compiled into the program and answers
 * whether a typed character is re-assigned by looking it up in a hash built from that table. It
 * also paints the help window's keyboard pictures. Two static row tables, the German main block
 * and the special view, are laid out left to right in key widths. Each cap gets a body whose
 * colours depend on its kind and on isReassigned, then its typed character above and the same
 * character in the phonetic font below. The table, the hash and both row tables are function-local
 * statics, built on first use.
 */
#include "phonetic/PhoneticKeys.h"

#include "platform/Fonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

namespace phonetic {

namespace {

// Takes the "keys" array of the document's top object. A resource that won't open gives an empty
// table. A document that does not parse, or one without "keys", also gives an empty array through
// Qt's JSON defaults, and isReassigned then answers false for every key. Duplicate keys are kept
// in the list as they come.
QList<PhoneticKey> loadKeys()
{
    QFile file(QStringLiteral(":/phonetic/PhoneticKeys.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("PhoneticKeys: the key table is not compiled in");
        return {};
    }
    QList<PhoneticKey> keys;
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("keys")).toArray();
    for (const QJsonValue& row : rows) {
        const QString key = row[QLatin1String("key")].toString();
        // NFC, so a sign written with combining marks and the same sign written precomposed are
        // stored in one form.
        const QString sign = row[QLatin1String("sign")].toString().normalized(QString::NormalizationForm_C);
        // A key must be exactly one UTF-16 unit, because only key.at(0) is kept. A row that breaks
        // this is skipped rather than truncated.
        if (key.size() != 1 || sign.isEmpty()) {
            qWarning("PhoneticKeys: a row without one key and a sign");
            continue;
        }
        keys.append({key.at(0), sign});
    }
    return keys;
}

// Built on the first call from phoneticKeys(), so it holds whatever that table held then. When a
// key appears twice, QHash::insert keeps the later row's sign.
const QHash<QChar, QString>& signByKey()
{
    static const QHash<QChar, QString> map = [] {
        QHash<QChar, QString> m;
        for (const PhoneticKey& k : phoneticKeys())
            m.insert(k.key, k.sign);
        return m;
    }();
    return map;
}

// ---- the keyboard pictures ----

enum class CapKind {
    Character, // a key that types a character: typed above, phonetic font below
    Shift,     // Shift, AltGr and the dead keys in the special view: green
    Other,     // Tab, Enter, Strg...: grey, a label at most
};

// One key of a picture row. Its width is in key widths, so 1.5 is one and a half keys wide; the
// default of 1 is what every character key gets.
struct Cap {
    CapKind kind;
    QString lower; // a character key's unshifted character, else its label
    QString upper; // its shifted character
    double width = 1; // in key widths
};

using Row = QList<Cap>;

// The literal holds the unshifted unit and then the shifted one: u"qQ" gives lower "q" and upper
// "Q". A one-unit literal leaves upper empty, because mid() past the end returns an empty string.
Cap ch(const char16_t* pair)
{
    const QString s = QString::fromUtf16(pair);
    return {CapKind::Character, s.left(1), s.mid(1, 1)};
}

// The label is stored as both lower and upper, so the key reads the same in the lower-case and the
// upper-case view.
Cap other(const QString& label, double width) { return {CapKind::Other, label, label, width}; }

Cap shift(const QString& label, double width) { return {CapKind::Shift, label, label, width}; }

// The German keyboard's main block. Enter spans two rows; its lower part is
// drawn together with the upper one.
const QList<Row>& germanKeyboard()
{
    // Every row adds up to 15 key widths, which keyboardPictureSize assumes. Row 1 is 1.5 + 12 +
    // 1.5, row 3 is 1.25 + 11 + 2.75, and row 4 is 1.5 + 1.25 + 1.25 + 5.75 + 1.25 + 1.25 + 1.25 +
    // 1.5. Changing a width means balancing it elsewhere in its row.
    static const QList<Row> rows = [] {
        QList<Row> r(5);
        for (const char16_t* p : {u"^°", u"1!", u"2\"", u"3§", u"4$", u"5%", u"6&", u"7/", u"8(", u"9)", u"0=",
                                  u"ß?", u"´`"})
            r[0].append(ch(p));
        r[0].append(other(QStringLiteral("\u2190"), 2));
        r[1].append(other(QStringLiteral("Tab"), 1.5));
        for (const char16_t* p : {u"qQ", u"wW", u"eE", u"rR", u"tT", u"zZ", u"uU", u"iI", u"oO", u"pP", u"üÜ", u"+*"})
            r[1].append(ch(p));
        r[1].append(other(QStringLiteral("Enter"), 1.5));
        r[2].append(other(QStringLiteral("\u21EA"), 1.75));
        for (const char16_t* p : {u"aA", u"sS", u"dD", u"fF", u"gG", u"hH", u"jJ", u"kK", u"lL", u"öÖ", u"äÄ", u"#'"})
            r[2].append(ch(p));
        // keyboardPicture never draws this entry on its own. Its slot is only the place beneath
        // which the Enter shape is extended.
        r[2].append(other(QString(), 1.25)); // the lower part of Enter
        r[3].append(shift(QStringLiteral("\u21E7"), 1.25));
        for (const char16_t* p : {u"<>", u"yY", u"xX", u"cC", u"vV", u"bB", u"nN", u"mM", u",;", u".:", u"-_"})
            r[3].append(ch(p));
        r[3].append(shift(QStringLiteral("\u21E7"), 2.75));
        r[4] = {other(QStringLiteral("Strg"), 1.5), other(QString(), 1.25), other(QStringLiteral("Alt"), 1.25),
                other(QString(), 5.75), shift(QStringLiteral("Alt Gr"), 1.25), other(QString(), 1.25),
                other(QString(), 1.25), other(QStringLiteral("Strg"), 1.5)};
        return r;
    }();
    return rows;
}

// The third view: the AltGr signs in keyboard order, and what the dead keys
// make of the vowels.
const QList<Row>& specialKeys()
{
    // Each row is a green lead key 1.5 wide followed by one-character caps whose lower and upper
    // are the same character. There are four rows against the main block's five, so
    // keyboardPicture centres them vertically.
    static const QList<Row> rows = [] {
        auto row = [](const QString& lead, const QString& chars) {
            Row r{shift(lead, 1.5)};
            for (QChar c : chars)
                r.append({CapKind::Character, QString(c), QString(c)});
            return r;
        };
        return QList<Row>{
            row(QStringLiteral("Alt Gr"), QStringLiteral("²³{[]}\\~@€µ|")),
            row(QStringLiteral("^  +"), QStringLiteral("âêîôûÂÊÎÔÛ")),
            row(QStringLiteral("´  +"), QStringLiteral("áéíóúýÁÉÍÓÚÝ")),
            row(QStringLiteral("`  +"), QStringLiteral("àèìòùÀÈÌÒÙ")),
        };
    }();
    return rows;
}

// Pixels at the picture's logical size. keyboardPictureSize and the layout loop both derive every
// position from these values.
constexpr double Unit = 42;   // width of one key, pixels
constexpr double KeyHeight = 46;
constexpr double Gap = 3;
constexpr double Margin = 9;
constexpr int MainRows = 5;

const QColor Ink(31, 45, 61);
const QColor Red(200, 16, 46);

// The face is a vertical gradient over the shape's bounding box. Re-assigned character keys get a
// reddish face and a red edge drawn 1.6 wide. Shift-kind keys turn darker green while held. The
// Other kind ignores both flags except for the pen width.
void drawCapBody(QPainter& p, const QPainterPath& shape, CapKind kind, bool reassigned, bool held)
{
    QLinearGradient face(shape.boundingRect().topLeft(), shape.boundingRect().bottomLeft());
    QColor edge(86, 97, 109);
    switch (kind) {
    case CapKind::Character:
        face.setColorAt(0, reassigned ? QColor(255, 241, 239) : Qt::white);
        face.setColorAt(1, reassigned ? QColor(255, 214, 208) : QColor(221, 227, 234));
        if (reassigned)
            edge = Red;
        break;
    case CapKind::Shift:
        face.setColorAt(0, held ? QColor(150, 220, 130) : QColor(214, 246, 199));
        face.setColorAt(1, held ? QColor(58, 165, 72) : QColor(125, 205, 112));
        edge = QColor(27, 101, 38);
        break;
    case CapKind::Other:
        face.setColorAt(0, QColor(238, 241, 245));
        face.setColorAt(1, QColor(196, 204, 213));
        break;
    }
    p.setPen(QPen(edge, reassigned ? 1.6 : 1));
    p.setBrush(face);
    p.drawPath(shape);
}

QPainterPath roundedKey(const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    return path;
}

// The German Enter key: wide in the upper row, narrower below.
QPainterPath enterKey(const QRectF& upper, const QRectF& lower)
{
    QPainterPath path;
    // The outline runs clockwise with corners of radius 5. It goes along the upper top, then
    // straight down the shared right edge to the bottom of lower, across, up the left side of
    // lower to the bottom of upper, then back along upper to its start. The inner corner where the
    // two parts meet stays square. The shape needs lower.right() to equal upper.right().
    path.moveTo(upper.left() + 5, upper.top());
    path.lineTo(upper.right() - 5, upper.top());
    path.quadTo(upper.right(), upper.top(), upper.right(), upper.top() + 5);
    path.lineTo(lower.right(), lower.bottom() - 5);
    path.quadTo(lower.right(), lower.bottom(), lower.right() - 5, lower.bottom());
    path.lineTo(lower.left() + 5, lower.bottom());
    path.quadTo(lower.left(), lower.bottom(), lower.left(), lower.bottom() - 5);
    path.lineTo(lower.left(), upper.bottom());
    path.lineTo(upper.left() + 5, upper.bottom());
    path.quadTo(upper.left(), upper.bottom(), upper.left(), upper.bottom() - 5);
    path.lineTo(upper.left(), upper.top() + 5);
    path.quadTo(upper.left(), upper.top(), upper.left() + 5, upper.top());
    path.closeSubpath();
    return path;
}

// The view picks cap.upper or cap.lower. Only a character key is checked against the table, and
// only when that view's character is a single unit.
void drawCap(QPainter& p, const QRectF& r, const Cap& cap, bool upper, bool held)
{
    const QString typed = upper ? cap.upper : cap.lower;
    if (cap.kind != CapKind::Character) {
        drawCapBody(p, roundedKey(r), cap.kind, false, held);
        p.setPen(cap.kind == CapKind::Shift ? QColor(12, 60, 20) : Ink);
        // Words in small letters, the arrows of Shift, Caps Lock and Backspace larger.
        const bool word = typed.size() > 1 && typed.at(0).isLetter();
        p.setFont(platform::font(QStringLiteral("Arial"), word ? 9 : 15, true));
        p.drawText(r, Qt::AlignCenter, typed);
        return;
    }
    const bool reassigned = typed.size() == 1 && isReassigned(typed.at(0));
    drawCapBody(p, roundedKey(r), cap.kind, reassigned, false);
    const QColor ink = reassigned ? Red : Ink;
    // Taking the key height of 46, the top band runs from y + 1 for 19.32 pixels. The bottom band
    // starts at 18.4, so the two overlap slightly, and the faint separator line is drawn at the
    // top band's bottom edge.
    const QRectF top(r.left(), r.top() + 1, r.width(), r.height() * 0.42);
    const QRectF bottom(r.left(), r.top() + r.height() * 0.40, r.width(), r.height() * 0.58);
    p.setPen(QPen(QColor(ink.red(), ink.green(), ink.blue(), 70), 0.8));
    p.drawLine(QPointF(r.left() + 6, top.bottom()), QPointF(r.right() - 6, top.bottom()));
    p.setPen(ink);
    p.setFont(platform::font(QStringLiteral("Arial"), 11, true));
    p.drawText(top, Qt::AlignCenter, typed);
    // What the pronunciation field shows for the same key: the font decides, not the table.
    p.setFont(platform::font(platform::PhoneticFontName, 15));
    // The same character again, not the table's sign. What appears here is whatever the phonetic
    // font really draws for that key, even if the table and the font disagree.
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignVCenter, typed);
}

} // namespace

// Read from the resource on the first call only. Later calls return the same list, also after a
// failed load.
const QList<PhoneticKey>& phoneticKeys()
{
    static const QList<PhoneticKey> keys = loadKeys();
    return keys;
}


// An empty or missing table makes this false for every key, so no cap is drawn red.
bool isReassigned(QChar key) { return signByKey().contains(key); }

QSize keyboardPictureSize()
{
    // With these constants the size is 15 × 42 + 2 × 9 = 648 wide and 5 × 46 + 4 × 3 + 2 × 9 = 260
    // high. That stays true for the special view, because its rows are centred within the same
    // height.
    return QSizeF(15 * Unit + 2 * Margin, MainRows * KeyHeight + (MainRows - 1) * Gap + 2 * Margin).toSize();
}

QPixmap keyboardPicture(KeyboardView view)
{
    const QSize size = keyboardPictureSize();
    // The pixmap is allocated in device pixels and tagged with the ratio, so the painting below
    // uses logical coordinates. Without an application object the ratio is 1.
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(72, 79, 88));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool special = view == KeyboardView::Special;
    const bool upper = view == KeyboardView::UpperCase;
    const QList<Row>& rows = special ? specialKeys() : germanKeyboard();
    // Fewer rows stand in the middle of the same picture.
    const double top = Margin + (MainRows - rows.size()) * (KeyHeight + Gap) / 2;
    for (int i = 0; i < rows.size(); ++i) {
        const double y = top + i * (KeyHeight + Gap);
        double x = Margin;
        for (int k = 0; k < rows[i].size(); ++k) {
            const Cap& cap = rows[i][k];
            const QRectF r(x + Gap / 2, y, cap.width * Unit - Gap, KeyHeight);
            x += cap.width * Unit;
            // By now x has been advanced to this row's right end, 15 units in. The lower part is
            // the 1.25-unit slot one row down ending at that same x, which keeps its right edge
            // aligned with the upper part's.
            if (!special && i == 1 && k == rows[i].size() - 1) {
                // Enter: this upper part and the last key of the next row are one key.
                const QRectF lower(x - 1.25 * Unit + Gap / 2, y + KeyHeight + Gap, 1.25 * Unit - Gap, KeyHeight);
                drawCapBody(p, enterKey(r, lower), CapKind::Other, false, false);
                p.setPen(Ink);
                p.setFont(platform::font(QStringLiteral("Arial"), 9, true));
                p.drawText(r, Qt::AlignCenter, cap.lower);
                continue;
            }
            if (!special && i == 2 && k == rows[i].size() - 1)
                continue; // drawn with the upper part of Enter
            // Only the upper-case view shows Shift keys as held, and AltGr is left out because it
            // is not what makes capitals.
            drawCap(p, r, cap, upper, upper && cap.kind == CapKind::Shift && cap.lower != QStringLiteral("Alt Gr"));
        }
    }
    return pm;
}

} // namespace phonetic
