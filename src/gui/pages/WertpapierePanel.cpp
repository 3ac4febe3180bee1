/*
 * Builds and runs the editable grid of securities, with its buttons, context menu and name search.
 * Data flows from the database through wertpapierListe into the model, which the grid shows, and
 * the same names go into the search box. The model's edit and check signals carry changes back to
 * the database, with writes wrapped in guarded. Row numbers mean grid positions, which sorting and
 * deleting shift, so database calls for deleting and ticking use the record's id. A signal to the
 * owner tells it that the grid already shows the result.
 */
#include "pages/WertpapierePanel.h"

#include "buch/Session.h"
#include "common/Meldungen.h"
#include "db/Schema.h"
#include "dialogs/TForm_WPneu.h"
#include "Guard.h"
#include "models/WertpapierModel.h"
#include "Prompts.h"
#include "settings/Wertpapiere.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"
#include "widgets/NameCombo.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {
const int kMaxHeight = 721;
// Serves both as the minimum width of the search box and as the width handed to fillNameCombo, so
// the two stay in step.
const int kSuchBreite = 260;
} // namespace

// Creates the widgets first and connects them last. Buttons and menu entries for the same action
// share one slot, so a change there affects both ways in.
WertpapierePanel::WertpapierePanel(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Wertpapiere"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(caption);
    buttons->addStretch();
    BitBtnWPloeschen = new QPushButton(QStringLiteral("Löschen"), this);
    BitBtnWPloeschen->setObjectName(QStringLiteral("BitBtnWPloeschen"));
    BitBtnWPneu = new QPushButton(QStringLiteral("Neu"), this);
    BitBtnWPneu->setObjectName(QStringLiteral("BitBtnWPneu"));
    buttons->addWidget(BitBtnWPloeschen);
    buttons->addWidget(BitBtnWPneu);
    layout->addLayout(buttons);

    m_model = new WertpapierModel;
    StringGridWP = new Grid(QStringLiteral("StringGridWP"), m_model, kMaxHeight, this);
    StringGridWP->setAccessibleName(QStringLiteral("Wertpapiere"));
    StringGridWP->setColumnWidth(WP_Name, 220);
    StringGridWP->setColumnWidth(WP_ISIN, 110);
    StringGridWP->setColumnWidth(WP_Typ, 80);
    StringGridWP->setColumnWidth(WP_WL, 36);
    StringGridWP->setColumnWidth(WP_Notiz, 200);
    // The notes column takes whatever width the other columns leave, so its fixed width above does
    // not hold while this mode is set.
    StringGridWP->horizontalHeader()->setSectionResizeMode(WP_Notiz, QHeaderView::Stretch);
    layout->addWidget(StringGridWP);

    auto* search = new QHBoxLayout;
    DBLookupComboBoxWPsuchen = new QComboBox(this);
    DBLookupComboBoxWPsuchen->setObjectName(QStringLiteral("DBLookupComboBoxWPsuchen"));
    // Must come before the completer calls below: a combo box has a completer only once it is
    // editable, and completer() would return null.
    DBLookupComboBoxWPsuchen->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as if it were a security.
    DBLookupComboBoxWPsuchen->setInsertPolicy(QComboBox::NoInsert);
    DBLookupComboBoxWPsuchen->completer()->setCompletionMode(QCompleter::InlineCompletion);
    DBLookupComboBoxWPsuchen->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    DBLookupComboBoxWPsuchen->setMinimumWidth(kSuchBreite);
    auto* searchLabel = new QLabel(QStringLiteral("Wertpapier:"), this);
    searchLabel->setBuddy(DBLookupComboBoxWPsuchen);
    BitBtnWPsuchen = new QPushButton(QStringLiteral("Suchen"), this);
    BitBtnWPsuchen->setObjectName(QStringLiteral("BitBtnWPsuchen"));
    search->addWidget(searchLabel);
    search->addWidget(DBLookupComboBoxWPsuchen);
    search->addWidget(BitBtnWPsuchen);
    search->addStretch();
    layout->addLayout(search);
    layout->addStretch();

    PopupMenuWP = new QMenu(this);
    PopupMenuWP->setObjectName(QStringLiteral("PopupMenuWP"));
    QAction* kopieren = PopupMenuWP->addAction(QStringLiteral("Kopieren"));
    kopieren->setObjectName(QStringLiteral("MenuItemWPkopieren"));
    kopieren->setShortcut(QKeySequence::Copy);
    QAction* einfuegen = PopupMenuWP->addAction(QStringLiteral("Einfügen"));
    einfuegen->setObjectName(QStringLiteral("MenuItemWPeinfuegen"));
    einfuegen->setShortcut(QKeySequence::Paste);
    PopupMenuWP->addSeparator();
    QAction* neu = PopupMenuWP->addAction(QStringLiteral("Neu"));
    PopupMenuWP->addSeparator();
    QAction* loeschen = PopupMenuWP->addAction(QStringLiteral("Löschen"));
    // With the widget context the shortcuts fire only while the grid itself has the focus, so the
    // search box keeps its own copy and paste. For that the actions must belong to the grid as
    // well as to the menu.
    for (QAction* a : {kopieren, einfuegen}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        StringGridWP->addAction(a);
    }
    StringGridWP->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the position in viewport coordinates; mapping it from the grid
    // itself would shift the menu by the size of the headers.
    connect(StringGridWP, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuWP->popup(StringGridWP->viewport()->mapToGlobal(pos)); });

    connect(kopieren, &QAction::triggered, this, &WertpapierePanel::MenuItemWPkopierenClick);
    connect(einfuegen, &QAction::triggered, this, &WertpapierePanel::MenuItemWPeinfuegenClick);
    connect(neu, &QAction::triggered, this, &WertpapierePanel::BitBtnWPneuClick);
    connect(loeschen, &QAction::triggered, this, &WertpapierePanel::BitBtnWPloeschenClick);
    connect(BitBtnWPneu, &QPushButton::clicked, this, &WertpapierePanel::BitBtnWPneuClick);
    connect(BitBtnWPloeschen, &QPushButton::clicked, this, &WertpapierePanel::BitBtnWPloeschenClick);
    connect(BitBtnWPsuchen, &QPushButton::clicked, this, &WertpapierePanel::BitBtnWPsuchenClick);
    connect(m_model, &GridModel::cellEdited, this, &WertpapierePanel::StringGridWPEditingDone);
    connect(m_model, &GridModel::checkToggled, this, &WertpapierePanel::StringGridWPCheckboxToggled);
    connect(StringGridWP, &Grid::headerClicked, this, &WertpapierePanel::StringGridWPHeaderClick);
}

// Reloads grid and search list together. The loop has no break, so with the name at rows 2 and 5
// row 5 is selected; an empty or unknown name selects row 0 without scrolling.
void WertpapierePanel::fill(const QString& selectName) {
    guarded(this, [&] {
        // Read once: the grid and the search list show the same securities.
        const QList<Wertpapier> liste = wertpapierListe(m_session.db());
        m_model->setRecords([&] { return liste; });
        int select = -1;
        if (!selectName.isEmpty())
            for (int row = 0; row < m_model->rowCount(); ++row)
                if (m_model->record(row)->name == selectName)
                    select = row;
        StringGridWP->applyHeight(Appearance::instance().gridFactor());
        StringGridWP->selectGridRow(select >= 0 ? select : 0);
        if (select >= 0)
            StringGridWP->scrollSelectedToTop();
        refreshSearchList(liste);
    });
}

// Reads the list from the database again, for callers that have just changed it and hold no fresh
// copy.
void WertpapierePanel::refreshSearchList() {
    refreshSearchList(wertpapierListe(m_session.db()));
}

void WertpapierePanel::refreshSearchList(const QList<Wertpapier>& liste) {
    QStringList names;
    names.reserve(liste.size());
    for (const Wertpapier& wp : liste)
        names << wp.name;
    fillNameCombo(DBLookupComboBoxWPsuchen, names, kSuchBreite);
    // An editable combo box holds a chosen index and an edit text; both are reset so that the
    // field starts empty instead of showing a name nobody chose.
    DBLookupComboBoxWPsuchen->setCurrentIndex(-1);
    DBLookupComboBoxWPsuchen->clearEditText();
}

// The inner block destroys the dialog before the grid is refilled. An empty name means there is
// nothing to show, so grid and selection stay as they are.
void WertpapierePanel::BitBtnWPneuClick() {
    QString name;
    {
        TForm_WPneu dialog(m_session.db(), window());
        dialog.exec();
        name = dialog.enteredName();
    }
    if (!name.isEmpty())
        fill(name);
    StringGridWP->setFocus();
}

void WertpapierePanel::BitBtnWPloeschenClick() {
    guarded(this, [this] {
        if (wertpapierAnzahl(m_session.db()) == 0) {
            Prompts::info(this, QStringLiteral("Wertwacht"), meldungKeinDatensatz());
            return;
        }
        const int row = StringGridWP->selectedRow();
        // Taken before the row is removed, since afterwards the selection no longer identifies the
        // deleted record.
        const qint64 id = StringGridWP->selectedId();
        if (row >= 0 && Prompts::ask(this, QStringLiteral("Wertwacht"), frageWirklichLoeschen())) {
            m_model->removeGridRow(row);
            wertpapierLoeschen(m_session.db(), id);
            refreshSearchList();
            StringGridWP->applyHeight(Appearance::instance().gridFactor());
            // Selects the row that moved up into the gap, or the new last one: of five rows,
            // deleting row 1 selects row 1 again, deleting row 4 selects row 3. Deleting the only
            // row gives -1.
            StringGridWP->selectGridRow(qMin(row, m_model->rowCount() - 1));
            StringGridWP->scrollSelectedToTop();
        }
        StringGridWP->setFocus();
    });
    Q_EMIT eigeneAenderungGezeigt();
}

// Compares the whole name exactly, including case. Of several equal names the last one wins;
// without a match the selection stays and the grid merely scrolls to it.
void WertpapierePanel::BitBtnWPsuchenClick() {
    const QString text = DBLookupComboBoxWPsuchen->currentText();
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->record(row)->name == text)
            StringGridWP->selectGridRow(row);
    StringGridWP->scrollSelectedToTop();
    DBLookupComboBoxWPsuchen->setCurrentIndex(-1);
    DBLookupComboBoxWPsuchen->clearEditText();
    StringGridWP->setFocus();
}

// The model already holds the new value when this runs, so the whole record is written whichever
// column was edited.
void WertpapierePanel::StringGridWPEditingDone(int row, int) {
    const Wertpapier* record = m_model->record(row);
    if (!record)
        return;
    const Wertpapier wp = *record;
    guarded(this, [&] {
        wertpapierAendern(m_session.db(), wp);
        // The edited cell may have been the name, which the search list shows too.
        refreshSearchList();
    });
    Q_EMIT eigeneAenderungGezeigt();
}

void WertpapierePanel::StringGridWPCheckboxToggled(int row, int col, bool checked) {
    if (col != WP_WL)
        return;
    const qint64 id = m_model->rowId(row);
    // The tick is already visible in the grid; if the write fails, it is set back so that the grid
    // matches the database.
    if (!guarded(this, [&] { watchlistSetzen(m_session.db(), id, checked); }))
        m_model->setCheck(row, col, !checked);
    Q_EMIT eigeneAenderungGezeigt();
}

void WertpapierePanel::StringGridWPHeaderClick(int col) {
    if (col < WP_Name || col > WP_Notiz)
        return;
    StringGridWP->sortInGrid(col);
    // After sorting, selects the row now at the top edge of the view, such as row 12 in a scrolled
    // grid, not the record selected before. rowAt gives -1 when no row is there, hence the lower
    // limit of 0.
    StringGridWP->selectGridRow(qMax(0, StringGridWP->rowAt(0)));
}

void WertpapierePanel::MenuItemWPkopierenClick() {
    StringGridWP->copyCurrentCell();
}

void WertpapierePanel::MenuItemWPeinfuegenClick() {
    StringGridWP->pasteIntoCurrentCell();
}

} // namespace ww
