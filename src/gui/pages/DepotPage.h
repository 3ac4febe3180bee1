#pragma once

#include "pages/Seite.h"

#include "depot/DepotRows.h"

#include <functional>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QBoxLayout;
class QPushButton;

namespace ww {

class DepotModel;
class DepotSummary;
class DepotWillkommen;
class Grid;
class KursAbfrage;
class Session;

// The "Depot" page: positions, the two summary panels, the legend and the
// actions on a position.
class DepotPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    DepotPage(Session& session, KursAbfrage& kurse, QWidget* parent);

    Grid* grid() const { return StringGridDepot; }
    // The greeting on a book without positions or orders.
    DepotWillkommen* willkommen() const { return m_willkommen; }
    // The page entry after the password gate: break-even flag, reload, due plans.
    void enter();
    void lesen() override { enter(); }
    // Re-values the depot and refills the grid; the selected row stays.
    void reload();
    // Entering the plans page hides "Sie haben auszuführende Sparpläne!".
    void sparplanHinweisVerbergen();

public Q_SLOTS:
    void CheckBoxGSchwelleChange();
    void StringGridDepotCheckboxToggled(int row, int col, bool checked);
    void StringGridDepotButtonClick(int row, int col);
    void StringGridDepotHeaderClick(int col);
    void MenuItemDepotKopierenClick();
    void MenuItemDepotDivClick();
    void MenuItemDepotKursverlaufClick();
    void BitBtnDepotKaufClick();
    void BitBtnDepotKaufOptClick();
    void BitBtnDepotVerkaufClick();
    void MenuItemDepotZukaufClick();
    void MenuItemDepotSplitClick();
    void MenuItemDepotBearbeitenClick();
    void MenuItemDepotLoeschenClick();
    void BitBtnDepotKurseAbfragenClick();
    void MenuItemDepotEinzelabfrageClick();

private:
    void buildButtons(QBoxLayout* layout);
    void buildLegend(QBoxLayout* layout);
    void buildMenu();
    // The old rows go before the new ones are read.
    void fillRows(const std::function<QVector<DepotPosition>()>& read);
    const DepotPosition* positionInRow(int row) const;
    // A booking dialog is shown modally; the page reads again when it changed the book.
    template <class Dialog, class... Args> void openThenReload(const Args&... args) {
        {
            Dialog dialog(m_session, args..., window());
            dialog.exec();
        }
        if (veraltet())
            reload();
    }

    Session& m_session;
    KursAbfrage& m_kurse;
    DepotModel* m_model;
    Grid* StringGridDepot;
    DepotSummary* m_summary;
    DepotWillkommen* m_willkommen;
    QCheckBox* CheckBoxGSchwelle;
    // "Gewinnschwelle mit Dividenden", read from the book on every entry.
    bool m_gschwelleDiv = false;
    QLabel* LabelSparplaene;
    QLabel* LabelKurseAktualisieren;
    QPushButton* BitBtnDepotKauf;
    QPushButton* BitBtnDepotKaufOpt;
    QPushButton* BitBtnDepotVerkauf;
    QPushButton* BitBtnKurseAbfragen;
    QMenu* PopupMenuDepot;
};

} // namespace ww
