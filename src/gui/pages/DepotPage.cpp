/*
 * Builds the depot page and keeps it in step with the book: a grid of positions, a summary beside
 * it, buttons, a legend and a context menu. The constructor creates the widgets and wires their
 * signals to the slots; enter() then reads the break-even setting, calls reload() and looks for
 * due plans. Rows pass from a query through fillRows() into the model, and the slots get the
 * selected record back through positionInRow(). Booking dialogs go through openThenReload(), which
 * reads the page again only if it has become out of date. The page's own reads and writes of the
 * book run inside guarded().
 */
#include "pages/DepotPage.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Meldungen.h"
#include "demo/ErsterStart.h"
#include "depot/DepotAnzeige.h"
#include "depot/PositionLoeschen.h"
#include "depot/Valuation.h"
#include "dialogs/TForm_DepotDividende.h"
#include "dialogs/TForm_DepotEdit.h"
#include "dialogs/TForm_DepotKauf.h"
#include "dialogs/TForm_DepotKaufOpt.h"
#include "dialogs/TForm_DepotSplit.h"
#include "dialogs/TForm_DepotVerkauf.h"
#include "dialogs/TForm_DepotWertEingabe.h"
#include "dialogs/TForm_DepotZukauf.h"
#include "dialogs/TForm_Kursverlauf.h"
#include "Guard.h"
#include "KursAbfrage.h"
#include "models/DepotModel.h"
#include "pages/DepotSummary.h"
#include "pages/DepotWillkommen.h"
#include "Prompts.h"
#include "settings/Optionen.h"
#include "settings/Wertpapiere.h"
#include "widgets/Appearance.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"
#include "widgets/GridDelegate.h"
#include "widgets/Symbol.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {

const int kMaxHeight = 520;

} // namespace

// The order of the build steps matters. buildLegend() creates the check box that is connected at
// the end, and buildMenu() adds an action to the grid, so both the grid and the legend must exist
// before those lines run.
DepotPage::DepotPage(Session& session, KursAbfrage& kurse, QWidget* parent)
    : QWidget(parent), m_session(session), m_kurse(kurse) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    buildButtons(left);
    m_model = new DepotModel;
    StringGridDepot = new Grid(QStringLiteral("StringGridDepot"), m_model, kMaxHeight, this);
    StringGridDepot->setAccessibleName(QStringLiteral("Depot"));
    StringGridDepot->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridDepot->setEditIconColumns({DS_SL, DS_Kurs});
    left->addWidget(StringGridDepot);
    m_willkommen = new DepotWillkommen(this);
    // Hidden until reload() has read the book and knows whether there is anything to show in the
    // grid.
    m_willkommen->hide();
    left->addWidget(m_willkommen);
    buildLegend(left);
    left->addStretch();
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_summary = new DepotSummary(this);
    right->addWidget(m_summary);
    right->addStretch();
    layout->addLayout(right);

    buildMenu();
    connect(m_model, &GridModel::checkToggled, this, &DepotPage::StringGridDepotCheckboxToggled);
    connect(StringGridDepot->delegate(), &GridDelegate::buttonClicked, this,
            &DepotPage::StringGridDepotButtonClick);
    connect(StringGridDepot, &Grid::headerClicked, this, &DepotPage::StringGridDepotHeaderClick);
    // clicked is emitted for a click by the user but not for setChecked(), so enter() can set the
    // box from the book without writing the same value back and reloading twice.
    connect(CheckBoxGSchwelle, &QCheckBox::clicked, this, &DepotPage::CheckBoxGSchwelleChange);
}

void DepotPage::buildButtons(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    // Buttons join the row in the order they are created here, so the sequence of the calls below
    // is the sequence on screen.
    const auto button = [this, row](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    // The ampersand marks the shortcut letter: Alt+K buys and Alt+V sells on platforms that show
    // mnemonics.
    BitBtnDepotKauf = button(QStringLiteral("&Kauf"), "BitBtnDepotKauf");
    BitBtnDepotKaufOpt = button(QStringLiteral("Kauf (opt.)"), "BitBtnDepotKaufOpt");
    BitBtnDepotVerkauf = button(QStringLiteral("&Verkauf"), "BitBtnDepotVerkauf");
    row->addSpacing(16);
    BitBtnKurseAbfragen = button(QStringLiteral("Kurse abfragen"), "BitBtnKurseAbfragen");
    connect(BitBtnDepotKauf, &QPushButton::clicked, this, &DepotPage::BitBtnDepotKaufClick);
    connect(BitBtnDepotKaufOpt, &QPushButton::clicked, this, &DepotPage::BitBtnDepotKaufOptClick);
    connect(BitBtnDepotVerkauf, &QPushButton::clicked, this, &DepotPage::BitBtnDepotVerkaufClick);
    connect(BitBtnKurseAbfragen, &QPushButton::clicked, this, &DepotPage::BitBtnDepotKurseAbfragenClick);
    // Starts hidden and is handed to the price query in BitBtnDepotKurseAbfragenClick(); the query
    // for a single position passes no label.
    LabelKurseAktualisieren = new QLabel(QStringLiteral("Kurse werden aktualisiert..."), this);
    LabelKurseAktualisieren->setObjectName(QStringLiteral("LabelKurseAktualisieren"));
    LabelKurseAktualisieren->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
    LabelKurseAktualisieren->hide();
    row->addWidget(LabelKurseAktualisieren);
    row->addStretch();
    LabelSparplaene = new QLabel(QStringLiteral("Sie haben auszuführende Sparpläne!"), this);
    LabelSparplaene->setObjectName(QStringLiteral("LabelSparplaene"));
    LabelSparplaene->setStyleSheet(
        QStringLiteral("color: #ff0000; background-color: #ffff97; padding: 2px 6px;"));
    // Only enter() decides whether this hint shows; a plain reload() leaves it as it is.
    LabelSparplaene->hide();
    row->addWidget(LabelSparplaene);
    layout->addLayout(row);
}

void DepotPage::buildLegend(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    CheckBoxGSchwelle = new QCheckBox(QStringLiteral("Gewinnschwelle inkl. Dividenden"), this);
    CheckBoxGSchwelle->setObjectName(QStringLiteral("CheckBoxGSchwelle"));
    row->addWidget(CheckBoxGSchwelle);
    row->addStretch();
    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("PanelLegende"));
    // By the formula in this text, a purchase price of 1000 with fees of 20 over 2 tranches and
    // dividends of 30 gives 1000 + 20 + 20 / 2 - 30 = 1000.
    legend->setToolTip(
        QStringLiteral("Die Gewinnschwelle setzt sich folgendermaßen zusammen:\r\n"
                       "= Kaufpreis + Kaufgebühren(alle Tranchen) + VK Gebühr - Dividenden\r\n\r\n"
                       "VK Gebühr = Kaufgebühren(alle Tranchen) / Tranchen"));
    auto* items = new QHBoxLayout(legend);
    const struct {
        const char* icon;
        const char* text;
    } entries[] = {{":/resources/gschwelle_erreicht.svg", "Gewinnschwelle erreicht"},
                   {":/resources/gschwelle_nicht_erreicht.svg", "Gewinnschwelle nicht erreicht"},
                   {":/resources/stoploss.svg", "Stop Loss erreicht"}};
    for (const auto& e : entries) {
        items->addWidget(new Symbol(QString::fromLatin1(e.icon), legend));
        items->addWidget(new QLabel(QString::fromUtf8(e.text), legend));
        items->addSpacing(10);
    }
    row->addWidget(legend);
    layout->addLayout(row);
}

// Needs StringGridDepot, because the copy action is attached to the grid and the grid opens the
// menu. The slots behind the items act on the selected row and not on the point that was clicked.
void DepotPage::buildMenu() {
    PopupMenuDepot = new QMenu(this);
    PopupMenuDepot->setObjectName(QStringLiteral("PopupMenuDepot"));
    const auto item = [this](const QString& text, const char* name, bool enabled) {
        QAction* a = PopupMenuDepot->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };
    QAction* kopieren = item(QStringLiteral("Kopieren"), "MenuItemDepotKopieren", true);
    kopieren->setShortcut(QKeySequence::Copy);
    // With this context the shortcut fires only while a widget that owns the action has the focus.
    // That is why the action is also added to the grid: in the menu alone, the copy key would do
    // nothing while the user is in the table.
    kopieren->setShortcutContext(Qt::WidgetShortcut);
    StringGridDepot->addAction(kopieren);
    connect(kopieren, &QAction::triggered, this, &DepotPage::MenuItemDepotKopierenClick);
    PopupMenuDepot->addSeparator();
    connect(item(QStringLiteral("Zukauf"), "MenuItemDepotZukauf", true), &QAction::triggered, this,
            &DepotPage::MenuItemDepotZukaufClick);
    connect(item(QStringLiteral("Verkauf"), "MenuItemDepotVerkauf", true), &QAction::triggered, this,
            &DepotPage::BitBtnDepotVerkaufClick);
    PopupMenuDepot->addSeparator();
    connect(item(QStringLiteral("Kurs einzeln abfragen"), "MenuItemDepotKursEinzeln", true),
            &QAction::triggered, this, &DepotPage::MenuItemDepotEinzelabfrageClick);
    connect(item(QStringLiteral("Kursverlauf…"), "MenuItemDepotKursverlauf", true), &QAction::triggered, this,
            &DepotPage::MenuItemDepotKursverlaufClick);
    PopupMenuDepot->addSeparator();
    QAction* dividende = item(QStringLiteral("Dividende buchen"), "MenuItemDepotDiv", true);
    connect(dividende, &QAction::triggered, this, &DepotPage::MenuItemDepotDivClick);
    PopupMenuDepot->addSeparator();
    connect(item(QStringLiteral("Aktien (Reverse) Split"), "MenuItemDepotSplit", true), &QAction::triggered,
            this, &DepotPage::MenuItemDepotSplitClick);
    PopupMenuDepot->addSeparator();
    connect(item(QStringLiteral("Bearbeiten  [!]"), "MenuItemDepotBearbeiten", true), &QAction::triggered,
            this, &DepotPage::MenuItemDepotBearbeitenClick);
    connect(item(QStringLiteral("Löschen  [!]"), "MenuItemDepotLoeschen", true), &QAction::triggered, this,
            &DepotPage::MenuItemDepotLoeschenClick);
    StringGridDepot->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the grid, the position arrives in viewport coordinates. Mapping it
    // from the grid itself would shift the menu by the size of the headers.
    connect(StringGridDepot, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuDepot->popup(StringGridDepot->viewport()->mapToGlobal(pos));
    });
}

// The flag is read and the box set before reload(), so the page shows the stored setting by the
// time the rows appear. The hint on due plans comes last and depends on today's date.
void DepotPage::enter() {
    guarded(this, [this] {
        m_gschwelleDiv = gschwelleMitDividenden(m_session.db());
        CheckBoxGSchwelle->setChecked(m_gschwelleDiv);
        reload();
        LabelSparplaene->setVisible(faelligeSparplaene(m_session.db(), Clock::today()));
    });
}

void DepotPage::reload() {
    gelesen();
    guarded(this, [this] {
        // The valuation followed the last change of the book; the page only reads it.
        m_summary->show(depotUebersichtLesen(m_session.db(), Clock::today()));
        m_model->setNotes(notizenNachIsin(m_session.db()));
        fillRows([this] { return depotPositionen(m_session.db()); });
        // Must follow fillRows(), since it asks for the new row count. The book is queried only
        // when the grid is empty; an empty grid alone is not enough for the greeting.
        m_willkommen->setVisible(m_model->rowCount() == 0 && buchOhneBestand(m_session.db()));
        StringGridDepot->applyHeight(Appearance::instance().gridFactor());
        // The focus goes to the grid so that the arrow keys and the copy shortcut work at once
        // after each reload.
        StringGridDepot->setFocus();
    });
}

// Shared by the plain reload and the sorted read, which differ only in the query they pass in. The
// caller provides the guard.
void DepotPage::fillRows(const std::function<QVector<DepotPosition>()>& read) {
    // Taken before the records are replaced, because the selection may not outlive that.
    const int selected = StringGridDepot->selectedRow();
    m_model->setRecords(read);
    StringGridDepot->fitColumns();
    // Keeps the row number, not the position, and clamps it to the new rows. With row 4 selected
    // and 5 rows cut to 4, min(4, 3) selects row 3. A negative old selection becomes row 0, and an
    // empty grid yields -1, no row.
    StringGridDepot->selectGridRow(qMin(qMax(0, selected), m_model->rowCount() - 1));
}

// Callers must check for null, which stands for no usable row. The record belongs to the model and
// fillRows() replaces the records, so fetch it again after a reload instead of keeping the
// pointer.
const DepotPosition* DepotPage::positionInRow(int row) const {
    return m_model->record(row);
}

void DepotPage::CheckBoxGSchwelleChange() {
    // Remembered here and selected again after the reload, so switching the break-even rule leaves
    // the user on the same row.
    const int row = StringGridDepot->selectedRow();
    m_gschwelleDiv = CheckBoxGSchwelle->isChecked();
    guarded(this, [this] { setGschwelleMitDividenden(m_session.db(), m_gschwelleDiv); });
    reload();
    StringGridDepot->selectGridRow(row);
}

// The model has changed its tick by the time this runs, so a failed write has to take it back. The
// write goes by record id, the tick by row and column. Other tick columns are ignored.
void DepotPage::StringGridDepotCheckboxToggled(int row, int col, bool checked) {
    if (col != DS_Abfrage)
        return;
    const qint64 id = m_model->rowId(row);
    if (!guarded(this, [&] { setKursabfrage(m_session.db(), id, checked); }))
        m_model->setCheck(row, col, !checked);
    // The box shows what is stored; nothing else of the page depends on it.
    gelesen();
}

void DepotPage::StringGridDepotButtonClick(int row, int col) {
    if (col != DS_SL && col != DS_Kurs)
        return;
    const qint64 id = m_model->rowId(row);
    {
        // Both dialogs share the base DepotWertEingabe, so stop loss and price differ only in the
        // class created; the steps after that are the same. The block ends the dialog's life
        // before the page reads again.
        std::unique_ptr<DepotWertEingabe> dialog;
        if (col == DS_SL)
            dialog = std::make_unique<TForm_DepotSLeingabe>(m_session.db(), window());
        else
            dialog = std::make_unique<TForm_DepotKurseingabe>(m_session.db(), window());
        dialog->field()->setValue(0);
        dialog->setId(id);
        dialog->exec();
    }
    // Unlike openThenReload(), this reads again whatever the dialog did, even after a cancel.
    reload();
}

// Clicks fall into three groups: text-like columns are sorted by the grid itself, value columns
// are read again in order from the database, and the rest only get their edit icons set again and
// keep the selection. After a sort the first row is selected, which overrides the row fillRows()
// had kept.
void DepotPage::StringGridDepotHeaderClick(int col) {
    static const QHash<int, DepotSortSpalte> dbColumns = {{DS_DepotProzent, DepotSortSpalte::Gewichtung},
                                                          {DS_Marktwert, DepotSortSpalte::Marktwert},
                                                          {DS_VortagProzent, DepotSortSpalte::VortagP},
                                                          {DS_GV, DepotSortSpalte::GV},
                                                          {DS_GVProzent, DepotSortSpalte::GVP}};
    if (col == DS_Wertpapier || col == DS_Typ || col == DS_ISIN || col == DS_Abfrage || col == DS_Broker) {
        StringGridDepot->sortInGrid(col);
    } else if (dbColumns.contains(col)) {
        StringGridDepot->flipSortDirection();
        // Read after the flip, so that the query and the arrow use the same new direction. The
        // first click on a column therefore also turns round whatever direction was left from
        // before.
        const bool ascending = StringGridDepot->sortAscending();
        guarded(this, [&] {
            fillRows([&] {
                return depotPositionenSortiert(m_session.db(), dbColumns.value(col),
                                               ascending ? Sortierrichtung::Aufsteigend
                                                         : Sortierrichtung::Absteigend);
            });
        });
        StringGridDepot->showSortArrow(col, ascending);
    } else {
        StringGridDepot->setEditIconColumns({DS_SL, DS_Kurs});
        return;
    }
    StringGridDepot->selectGridRow(0);
}

void DepotPage::MenuItemDepotKopierenClick() {
    StringGridDepot->copyCurrentCell();
}

// Needs no selected position, so buying also works on an empty depot.
void DepotPage::BitBtnDepotKaufClick() {
    openThenReload<TForm_DepotKauf>();
}

void DepotPage::BitBtnDepotKaufOptClick() {
    openThenReload<TForm_DepotKaufOpt>();
}

void DepotPage::MenuItemDepotZukaufClick() {
    if (const DepotPosition* p = positionInRow(StringGridDepot->selectedRow()))
        openThenReload<TForm_DepotZukauf>(*p);
}

// Serves both the button and the menu item. Without a selected position it does nothing, as do the
// other slots that test the pointer in this way.
void DepotPage::BitBtnDepotVerkaufClick() {
    if (const DepotPosition* p = positionInRow(StringGridDepot->selectedRow()))
        openThenReload<TForm_DepotVerkauf>(*p);
}

void DepotPage::BitBtnDepotKurseAbfragenClick() {
    if (m_model->rowCount() == 0)
        return;
    // An id of 0 asks for the whole depot. The callback runs when the query reports back, so the
    // user may have moved to another page by then; hence the test for being in front.
    m_kurse.starten(this, KursBestand::Depot, 0, LabelKurseAktualisieren, [this] {
        auffrischenWennVorn(isVisibleTo(window()));
        StringGridDepot->selectGridRow(0);
    });
}

void DepotPage::MenuItemDepotEinzelabfrageClick() {
    // The test for 0 matters: 0 is what the query for the whole depot passes, so without a
    // selected row this would not stay a query for one position.
    if (const qint64 id = StringGridDepot->selectedId(); id != 0)
        m_kurse.starten(this, KursBestand::Depot, id, nullptr,
                        [this] { auffrischenWennVorn(isVisibleTo(window())); });
}

void DepotPage::MenuItemDepotKursverlaufClick() {
    if (const DepotPosition* p = positionInRow(StringGridDepot->selectedRow()))
        kursverlaufZeigen(this, m_session.db(), p->isin, p->wertpapier);
}

void DepotPage::MenuItemDepotDivClick() {
    const DepotPosition* p = positionInRow(StringGridDepot->selectedRow());
    if (!p)
        return;
    // Takes the database and three texts instead of the session and a position, so it does not fit
    // openThenReload().
    TForm_DepotDividende dialog(m_session.db(), p->wertpapier, p->isin, p->broker, window());
    dialog.exec();
}

void DepotPage::MenuItemDepotSplitClick() {
    if (const DepotPosition* p = positionInRow(StringGridDepot->selectedRow()))
        openThenReload<TForm_DepotSplit>(*p);
}

// Says so when no row is selected, where buying more and selling stay silent.
void DepotPage::MenuItemDepotBearbeitenClick() {
    const DepotPosition* p = positionInRow(StringGridDepot->selectedRow());
    if (!p) {
        Prompts::info(this, QStringLiteral("Wertwacht"), meldungKeinDatensatz());
        return;
    }
    openThenReload<TForm_DepotEdit>(*p);
}

void DepotPage::MenuItemDepotLoeschenClick() {
    const DepotPosition* p = positionInRow(StringGridDepot->selectedRow());
    if (!p) {
        Prompts::info(this, QStringLiteral("Wertwacht"), meldungKeinDatensatz());
        return;
    }
    // Asked before anything is written; a refusal leaves both book and page untouched.
    if (!Prompts::ask(this, QStringLiteral("Wertwacht"), frageWirklichLoeschen()))
        return;
    // A position deleted meanwhile in another window is simply gone: the
    // reload shows that.
    const qint64 id = p->id;
    const QString isin = p->isin;
    const QString broker = p->broker;
    guarded(this, [&] { positionLoeschen(m_session.db(), id, isin, broker); });
    reload(); // the same row number stays selected
}

void DepotPage::sparplanHinweisVerbergen() {
    LabelSparplaene->hide();
}

} // namespace ww
