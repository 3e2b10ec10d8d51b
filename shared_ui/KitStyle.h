#pragma once
// The application's style, with one change that only saves time: the menu
// bar's overflow arrow is read without loading every image plug-in.

#include <QProxyStyle>

namespace shared_ui {

class KitStyle : public QProxyStyle {
public:
    // Wraps a new instance of the style named `key` ("fusion", ...).
    explicit KitStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QIcon m_arrows[3]; // across, across right to left, down
};

// Call once after QApplication exists, before the first window: wraps the
// style Qt chose (or the one named on the command line) in a KitStyle when it
// is Fusion or Windows.
void useKitStyle();

} // namespace shared_ui
