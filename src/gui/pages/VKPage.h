#pragma once

#include "pages/Seite.h"

#include "accounts/Buchungsliste.h"

#include <functional>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ww {

class BuchungModel;
class Grid;
class Session;

// The "Verrechnungskonten" page: the bookings of the settlement accounts with
// their filters by account and year, the totals and the booking actions.
class VKPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    // Grid columns.
    VKPage(Session& session, QWidget* parent);
    ~VKPage() override;

    Grid* grid() const { return StringGridVK; }
    // The page entry: refills grid, filter lists and totals, newest first.
    void enter() { TabSheetVKEnter(); }
    void lesen() override { enter(); }
    // The rows of the entry counted while the page is hidden, so that its
    // entry finds the grid already sized for them; quiet on errors (the
    // entry reports them).
    void vorbereiten();
    // Another database was opened: its brokers are others, so the account
    // filter goes; the year filter stays.
    void databaseOpened();
    // After a new-booking dialog: the new bookings join the rows and the
    // totals are recomputed, as a refill would show them.
    void neueBuchungenZeigen();
    // The account and year filters (`VKKontoFilter`, `VKJahrFilter`); they
    // live as long as the page, across its entries.
    const QString& kontoFilter() const { return m_kontoFilter; }
    const QString& jahrFilter() const { return m_jahrFilter; }
    void setJahrFilter(const QString& jahr) { m_jahrFilter = jahr; }

public Q_SLOTS:
    void TabSheetVKEnter();
    void DBLookupComboBoxVKkontenSelect();
    void ComboBoxVKjahreSelect();
    void BitBtnVKalleKontenClick();
    void BitBtnVKalleJahreClick();
    void StringGridVKHeaderClick(int col);
    void StringGridVKEditingDone(int row, int col);
    void MenuItemVKkopierenClick();
    void MenuItemVKeinfuegenClick();
    void MenuItemVKneuClick();
    void MenuItemVKbearbeitenClick();
    void MenuItemVKloeschenClick();

private:
    void buildFilters(QBoxLayout* layout);
    QWidget* buildTotals();
    void buildMenu();
    KontoFilter filter() const;
    // Fills the rows in the given date order; the selected row number stays.
    void fillRows(Sortierrichtung folge, int maxHeight);
    void VKKontenuebersicht();
    void showFilterChoices();
    // The booking of the selected row; 0 when the grid shows none.
    qint64 selectedBooking() const;
    void keinDatensatz();
    // Whether changed rows may be brought up to date one by one.
    bool zeilenNachziehbar() const;
    // Runs a change of single rows, then the height, the selected row number,
    // the filter lists and the totals follow as after a refill.
    void zeilenAendern(const std::function<void()>& aendern);

    Session& m_session;
    Sortierrichtung m_folge = Sortierrichtung::Absteigend;
    BuchungModel* m_model;
    Grid* StringGridVK;
    QComboBox* DBLookupComboBoxVKkonten;
    QComboBox* ComboBoxVKjahre;
    QPushButton* BitBtnVKalleKonten;
    QPushButton* BitBtnVKalleJahre;
    QPushButton* BitBtnVKloeschen;
    QPushButton* BitBtnVKbearbeiten;
    QPushButton* BitBtnVKneu;
    QLabel* LabelEinAus;
    QLabel* LabelDiv;
    QLabel* LabelZinsen;
    QLabel* LabelInvKapital;
    QLabel* LabelInvKapital2;
    QLabel* LabelKontenstand;
    QLabel* LabelKontenstand2;
    QMenu* PopupMenuVK;
    QString m_kontoFilter;
    QString m_jahrFilter;
};

} // namespace ww
