#pragma once

#include "settings/Internet.h"

#include <QDialog>
#include <QLabel>

class QPushButton;

namespace ww {

// A label that acts as a link: blue, underlined, the hand cursor over it.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, const QString& text, QWidget* parent);
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The about box: version, build date, system, and the maker's web and mail addresses.
class TForm_info final : public QDialog {
    Q_OBJECT
public:
    TForm_info(const InternetEinstellungen& internet, QWidget* parent);

public Q_SLOTS:
    void StaticTextURLClick();
    void StaticTextEmailClick();
    void BitBtnOKClick();

private:
    void FormCreate();

    InternetEinstellungen m_internet;
    QLabel* Label2Version;
    QLabel* Label2Erstellt;
    QLabel* Label2OS;
    LinkLabel* StaticTextURL;
    LinkLabel* StaticTextEmail;
    QPushButton* BitBtnOK;
};

} // namespace ww
