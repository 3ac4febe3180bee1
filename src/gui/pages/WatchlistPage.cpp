/*
 * Lists the watched securities and offers price queries, a target price entry, the price history
 * and removal from the list. Removal and target price entry end in TabSheetWLEnter, which reads
 * the list again and keeps the selected row number. Price queries are handed to the shared
 * KursAbfrage together with a function that refreshes the page afterwards. While a query runs,
 * removal and target price entry do nothing.
 */
#include "pages/WatchlistPage.h"

#include "buch/Session.h"
#include "dialogs/TForm_Kursverlauf.h"
#include "dialogs/TForm_WLKurseingabe.h"
#include "Guard.h"
#include "KursAbfrage.h"
#include "models/WatchlistModel.h"
#include "Prompts.h"
#include "settings/Wertpapiere.h"
#include "widgets/Appearance.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"
#include "widgets/GridDelegate.h"
#include "widgets/Symbol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {

const int kMaxHeight = 690;

} // namespace

// The grid must exist before buildMenu, which hangs the context menu on it. The list stays unread
// until the page is entered.
WatchlistPage::WatchlistPage(Session& session, KursAbfrage& kurse, QWidget* parent)
    : QWidget(parent), m_session(session), m_kurse(kurse) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(buildLegend());
    left->addStretch();
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    BitBtnWLKurseAbfragen = new QPushButton(QStringLiteral("Kurse abfragen"), this);
    BitBtnWLKurseAbfragen->setObjectName(QStringLiteral("BitBtnWLKurseAbfragen"));
    row->addWidget(BitBtnWLKurseAbfragen);
    LabelKurseAktualisieren2 = new QLabel(QStringLiteral("Kurse werden aktualisiert..."), this);
    LabelKurseAktualisieren2->setObjectName(QStringLiteral("LabelKurseAktualisieren2"));
    LabelKurseAktualisieren2->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
    // Hidden from the start and handed to KursAbfrage with the query for the whole list; this page
    // does not show it by itself.
    LabelKurseAktualisieren2->hide();
    row->addWidget(LabelKurseAktualisieren2);
    row->addStretch();
    right->addLayout(row);
    m_model = new WatchlistModel;
    StringGridWL = new Grid(QStringLiteral("StringGridWL"), m_model, kMaxHeight, this);
    StringGridWL->setAccessibleName(QStringLiteral("Watchlist"));
    // Nothing is typed into the cells. A target price is entered through the cell's button, which
    // leads to StringGridWLButtonClick.
    StringGridWL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridWL->setEditIconColumns({WL_Zielkurs});
    right->addWidget(StringGridWL);
    right->addStretch();
    // The stretch factor gives extra width to the grid side, while the legend keeps the width it
    // needs.
    layout->addLayout(right, 1);

    buildMenu();
    connect(BitBtnWLKurseAbfragen, &QPushButton::clicked, this, &WatchlistPage::BitBtnWLKurseAbfragenClick);
    connect(StringGridWL->delegate(), &GridDelegate::buttonClicked, this,
            &WatchlistPage::StringGridWLButtonClick);
    connect(StringGridWL, &Grid::headerClicked, this, &WatchlistPage::StringGridWLHeaderClick);
}

QWidget* WatchlistPage::buildLegend() {
    auto* legend = new QFrame(this);
    legend->setObjectName(QStringLiteral("ShapeWL"));
    legend->setFrameShape(QFrame::Box);
    legend->setToolTip(QStringLiteral("Zielkurs für Wertpapier Kauf:\r\n"
                                      "Der Kurs zu dem das Wertpapier gekauft werden soll.\r\n"
                                      "Der grüne Haken symbolisiert das Erreichen oder Unterschreiten des "
                                      "Zielkurses\r\ndurch den aktuellen Kurs."));
    auto* items = new QVBoxLayout(legend);
    const struct {
        const char* icon;
        const char* text;
    } entries[] = {{":/resources/zielkurs_erreicht.svg", "Zielkurs für Kauf erreicht"},
                   {":/resources/zielkurs_nicht_erreicht.svg", "Zielkurs nicht erreicht"}};
    for (const auto& e : entries) {
        auto* line = new QHBoxLayout;
        line->addWidget(new Symbol(QString::fromLatin1(e.icon), legend));
        // The texts contain umlauts, which take two bytes each in UTF-8 and would turn into two
        // wrong characters with fromLatin1. The icon paths are plain ASCII.
        line->addWidget(new QLabel(QString::fromUtf8(e.text), legend));
        line->addStretch();
        items->addLayout(line);
    }
    return legend;
}

void WatchlistPage::buildMenu() {
    PopupMenuWL = new QMenu(this);
    PopupMenuWL->setObjectName(QStringLiteral("PopupMenuWL"));
    QAction* abfragen = PopupMenuWL->addAction(QStringLiteral("Kurs einzeln abfragen"));
    abfragen->setObjectName(QStringLiteral("MenuItemWLKursAbfragen"));
    connect(abfragen, &QAction::triggered, this, &WatchlistPage::MenuItemWLKursAbfragenClick);
    QAction* verlauf = PopupMenuWL->addAction(QStringLiteral("Kursverlauf…"));
    verlauf->setObjectName(QStringLiteral("MenuItemWLKursverlauf"));
    connect(verlauf, &QAction::triggered, this, &WatchlistPage::MenuItemWLKursverlaufClick);
    PopupMenuWL->addSeparator();
    QAction* loeschen = PopupMenuWL->addAction(QStringLiteral("Von WL entfernen"));
    loeschen->setObjectName(QStringLiteral("MenuItemWLloeschen"));
    connect(loeschen, &QAction::triggered, this, &WatchlistPage::MenuItemWLloeschenClick);
    StringGridWL->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position refers to the grid's viewport and is mapped through it, so the menu opens at
    // the pointer and not shifted by the headers.
    connect(StringGridWL, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuWL->popup(StringGridWL->viewport()->mapToGlobal(pos)); });
}

// Serves as page entry and as refresh after a change. Without a connection the grid keeps its
// rows. Everything else sits in one guarded call, so an exception while reading also leaves
// selection and focus untouched.
void WatchlistPage::TabSheetWLEnter() {
    gelesen();
    if (!m_session.connected())
        return;
    guarded(this, [this] {
        // Taken before the new records arrive, because they can change the selection.
        const int selected = StringGridWL->selectedRow();
        m_model->setRecords([this] { return watchlistLesen(m_session.db()); });
        StringGridWL->fitColumns();
        StringGridWL->applyHeight(Appearance::instance().gridFactor());
        // After removing the last of 4 rows, old row 3 becomes min(3, 2) = 2. An empty list gives
        // -1.
        StringGridWL->selectGridRow(qMin(qMax(0, selected), m_model->rowCount() - 1));
        StringGridWL->setFocus();
    });
}

void WatchlistPage::BitBtnWLKurseAbfragenClick() {
    if (m_model->rowCount() == 0)
        return;
    // The 0 stands where the single query passes a security's id and asks for the whole watchlist.
    m_kurse.starten(this, KursBestand::Watchlist, 0, LabelKurseAktualisieren2, [this] {
        // Visibility is checked when the function runs, not when the query starts, as the user may
        // have changed the page meanwhile. isVisibleTo looks only at the widgets up to the window,
        // so a page in front counts as visible even while the window itself is hidden.
        auffrischenWennVorn(isVisibleTo(window()));
        StringGridWL->selectGridRow(0);
    });
}

void WatchlistPage::MenuItemWLKursverlaufClick() {
    // Without a record for the selected row the pointer is null and the command does nothing.
    if (const WatchlistEintrag* e = m_model->record(StringGridWL->selectedRow()))
        kursverlaufZeigen(this, m_session.db(), e->isin, e->name);
}

void WatchlistPage::MenuItemWLKursAbfragenClick() {
    // An id of 0 must not get through, since it would ask for the whole list. The single query
    // passes no label and leaves the selection to the refresh.
    if (const qint64 id = StringGridWL->selectedId(); id != 0)
        m_kurse.starten(this, KursBestand::Watchlist, id, nullptr,
                        [this] { auffrischenWennVorn(isVisibleTo(window())); });
}

void WatchlistPage::MenuItemWLloeschenClick() {
    // Refused without a message while prices are being queried.
    if (m_kurse.laeuft())
        return;
    const qint64 id = StringGridWL->selectedId();
    if (id != 0 && Prompts::ask(this, QStringLiteral("Wertwacht"),
                                QStringLiteral("Möchten Sie das Wertpapier wirklich von der WL entfernen?")))
        guarded(this, [&] { watchlistSetzen(m_session.db(), id, false); });
    // Also runs after a "No" or without a selected security; the refill then brings the focus back
    // to the grid.
    TabSheetWLEnter();
}

void WatchlistPage::StringGridWLButtonClick(int row, int col) {
    if (col != WL_Zielkurs || m_kurse.laeuft())
        return;
    const qint64 id = m_model->rowId(row);
    if (id == 0)
        return;
    {
        // The block ends the dialog's life before the list is read again. Its result is not looked
        // at, so a cancel refills as well.
        TForm_WLKurseingabe dialog(m_session.db(), window());
        dialog.field()->setValue(0);
        dialog.setId(id);
        dialog.exec();
    }
    TabSheetWLEnter();
}

void WatchlistPage::StringGridWLHeaderClick(int col) {
    // Only the columns from WL_Wertpapier to WL_ISIN can be sorted; a click on another header
    // changes nothing.
    if (col < WL_Wertpapier || col > WL_ISIN)
        return;
    StringGridWL->sortInGrid(col);
    // rowAt(0) is the row at the top edge of the visible area, so the selection lands where the
    // user is looking: with row 7 on top, row 7 is selected. In an empty grid rowAt returns -1,
    // which qMax turns into 0.
    StringGridWL->selectGridRow(qMax(0, StringGridWL->rowAt(0)));
}

} // namespace ww
