#pragma once

#include "csv/CsvArt.h"

#include <functional>
#include <QObject>

class QWidget;

namespace ww {

class Session;

// What the menu needs of the window's pages: the page a kind of data shows
// on brought to the front, and the page in front shown anew after an import.
struct CsvSeiten {
    std::function<void(CsvArt)> zeigen;
    std::function<void()> auffrischen;
};

// The handlers of the menu "Im- und Export": four exports into the working
// folder and four imports, each shown on the page its data shows on.
class CsvMenu final : public QObject {
    Q_OBJECT
public:
    // fenster: the parent of the questions and messages, and of this object.
    CsvMenu(QWidget& fenster, Session& session, CsvSeiten seiten);

public Q_SLOTS:
    void Menu_DepotExportClick();
    void Menu_OBexpClick();
    void Menu_VKexpClick();
    void Menu_WPexpClick();

    void Menu_DepotImpClick();
    void Menu_OBImportierenClick();
    void Menu_VKimpClick();
    void Menu_WPimportierenClick();

private:
    void exportieren(CsvArt art);
    void importieren(CsvArt art);

    QWidget& m_fenster;
    Session& m_session;
    CsvSeiten m_seiten;
};

} // namespace ww
