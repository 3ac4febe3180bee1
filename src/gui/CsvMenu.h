#pragma once

#include "csv/CsvArt.h"

#include <functional>
#include <QObject>

class QWidget;

namespace ww {

class TForm_main;

// The handlers of the menu "Im- und Export": four exports into the working
// folder and four imports, each reloading the page its data shows on.
class CsvMenu final : public QObject {
    Q_OBJECT
public:
    explicit CsvMenu(TForm_main& main);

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
    void importieren(CsvArt art, QWidget* page, const std::function<void()>& reload);

    TForm_main& m_main;
};

} // namespace ww
