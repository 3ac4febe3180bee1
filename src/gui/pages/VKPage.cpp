/*
 * Shows the bookings in a grid, narrowed by an account and a year filter, beside totals computed
 * with the same filter. A change ends either in the full refill of TabSheetVKEnter or in
 * zeilenAendern, which recounts the rows and keeps order and pasted texts; zeilenNachziehbar
 * decides which. The two filter strings drive the queries and the combo boxes mirror them, so a
 * handler sets its string first and refills afterwards. Apart from the quiet count in vorbereiten,
 * the page's own queries run inside guarded.
 */
#include "pages/VKPage.h"

#include "accounts/Buchungen.h"
#include "accounts/Kontenuebersicht.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "common/Meldungen.h"
#include "db/DbError.h"
#include "dialogs/TForm_VKedit.h"
#include "dialogs/TForm_VKneu.h"
#include "Guard.h"
#include "models/BuchungModel.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "widgets/Appearance.h"
#include "widgets/Fett.h"
#include "widgets/Grid.h"
#include "widgets/Vorzeichenfarbe.h"

#include <optional>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace ww {

namespace {

// Height caps of the grid: a refill, and a re-sort by date.
const int kMaxHeight = 626;
// Used by the header click alone; the next refill or row change sets the cap back to kMaxHeight.
const int kMaxHeightSortiert = 641;

const QString kCaption = QStringLiteral("Wertwacht");

} // namespace

// The build order matters: buildMenu attaches actions to StringGridVK, and the connections need
// the buttons and boxes from buildFilters. No booking is read here; the rows come with vorbereiten
// or the first entry.
VKPage::VKPage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("VKPage"));
    auto* layout = new QVBoxLayout(this);
    buildFilters(layout);

    auto* body = new QHBoxLayout;
    m_model = new BuchungModel;
    // The model gets a function instead of a database pointer, so each call sees the session as it
    // is then, with null while it is not connected.
    m_model->setDatenbank([this] { return m_session.connected() ? &m_session.db() : nullptr; });
    StringGridVK = new Grid(QStringLiteral("StringGridVK"), m_model, kMaxHeight, this);
    StringGridVK->setAccessibleName(QStringLiteral("Buchungen"));
    // Indexed by column number, so the entries must follow the order of the VK_ columns. A column
    // added before VK_ID needs its own entry, otherwise the loop below reads past the end of the
    // array.
    const int widths[] = {105, 165, 255, 150, 135, 180, 480, 495};
    for (int c = VK_Datum; c < VK_ID; ++c)
        StringGridVK->setColumnWidth(c, widths[c]);
    // A stretched last section would take its width from the space left over and ignore the one
    // set above.
    StringGridVK->horizontalHeader()->setStretchLastSection(false);
    // Bold titles; the header paints on its viewport, which keeps its own font.
    setBold(StringGridVK->horizontalHeader());
    setBold(StringGridVK->horizontalHeader()->viewport());
    // The note is the one column whose edits are stored; StringGridVKEditingDone returns at once
    // for the others.
    StringGridVK->setEditIconColumns({VK_Notiz});
    body->addWidget(StringGridVK, 1, Qt::AlignTop);
    body->addWidget(buildTotals(), 0, Qt::AlignTop);
    layout->addLayout(body);
    layout->addStretch();

    buildMenu();
    connect(StringGridVK, &Grid::headerClicked, this, &VKPage::StringGridVKHeaderClick);
    connect(m_model, &GridModel::cellEdited, this, &VKPage::StringGridVKEditingDone);
    // activated is sent for a choice by the user and not for setCurrentIndex or clear. That lets
    // showFilterChoices rebuild the boxes during a refill without starting the next refill.
    connect(DBLookupComboBoxVKkonten, &QComboBox::activated, this, &VKPage::DBLookupComboBoxVKkontenSelect);
    connect(ComboBoxVKjahre, &QComboBox::activated, this, &VKPage::ComboBoxVKjahreSelect);
    connect(BitBtnVKalleKonten, &QPushButton::clicked, this, &VKPage::BitBtnVKalleKontenClick);
    connect(BitBtnVKalleJahre, &QPushButton::clicked, this, &VKPage::BitBtnVKalleJahreClick);
    // These three buttons share their slots with the context menu entries, so a change to a slot
    // affects both ways in.
    connect(BitBtnVKloeschen, &QPushButton::clicked, this, &VKPage::MenuItemVKloeschenClick);
    connect(BitBtnVKbearbeiten, &QPushButton::clicked, this, &VKPage::MenuItemVKbearbeitenClick);
    connect(BitBtnVKneu, &QPushButton::clicked, this, &VKPage::MenuItemVKneuClick);
}

// QWidget's destructor deletes the child widgets before QObject's destructor drops the
// connections. Without this disconnect, a signal sent in between would call a slot of a page whose
// members are already destroyed.
VKPage::~VKPage() {
    // A note editor still open is committed while the grid goes down, after
    // this page (and possibly the session) is gone: its edit must not arrive here.
    StringGridVK->gridModel()->disconnect(this);
}

// The helpers append each widget to the row as they create it, so the order of the calls is the
// order on screen. Widgets with ClickFocus are left out of the Tab chain, which leaves the two
// "Alle" buttons as the row's Tab stops.
void VKPage::buildFilters(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    const auto button = [this, row](const QString& text, const char* name, bool tabStop) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        if (!tabStop)
            b->setFocusPolicy(Qt::ClickFocus);
        row->addWidget(b);
        return b;
    };
    const auto combo = [this, row](const QString& label, const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFocusPolicy(Qt::ClickFocus);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(box);
        row->addWidget(caption);
        row->addWidget(box);
        return box;
    };
    DBLookupComboBoxVKkonten = combo(QStringLiteral("Nach Konto anzeigen:"), "DBLookupComboBoxVKkonten");
    DBLookupComboBoxVKkonten->setMinimumWidth(200);
    BitBtnVKalleKonten = button(QStringLiteral("Alle Konten"), "BitBtnVKalleKonten", true);
    row->addSpacing(24);
    ComboBoxVKjahre = combo(QStringLiteral("Nach Jahr anzeigen:"), "ComboBoxVKjahre");
    // The years are listed once, from the date on which the page is built; a refill only selects
    // among them.
    ComboBoxVKjahre->addItems(jahreFilterListe(Clock::today()));
    // Adding items to an empty box selects the first one. Index -1 takes that back, since no year
    // filter is set yet.
    ComboBoxVKjahre->setCurrentIndex(-1);
    ComboBoxVKjahre->setMinimumWidth(90);
    BitBtnVKalleJahre = button(QStringLiteral("Alle Jahre"), "BitBtnVKalleJahre", true);
    row->addStretch();
    BitBtnVKloeschen = button(QStringLiteral("Löschen"), "BitBtnVKloeschen", false);
    BitBtnVKbearbeiten = button(QStringLiteral("Bearbeiten"), "BitBtnVKbearbeiten", false);
    BitBtnVKneu = button(QStringLiteral("Neu"), "BitBtnVKneu", false);
    layout->addLayout(row);
}

// Creates the lines with empty values; VKKontenuebersicht writes the amounts. The caller places
// the returned panel in the layout.
QWidget* VKPage::buildTotals() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelKontenuebersicht"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(panel);
    auto* caption = new QLabel(QStringLiteral("Kontenübersicht"), panel);
    setBold(caption);
    setzeTextfarbe(caption, QColor(0x80, 0x00, 0x00));
    layout->addWidget(caption);
    auto* grid = new QGridLayout;
    const auto line = [panel, grid](const QString& text, const char* captionName, const char* name) {
        auto* label = new QLabel(text, panel);
        if (captionName)
            label->setObjectName(QString::fromLatin1(captionName));
        auto* value = new QLabel(panel);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setBuddy(value);
        // The row number is read once for both cells, because adding the label already raises
        // rowCount. If the count is 1, the label goes to row 1 and the count becomes 2, so a
        // second read would put the value one row too low.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        return std::pair{label, value};
    };
    LabelEinAus = line(QStringLiteral("Ein-/Auszahlungen:"), nullptr, "LabelEinAus").second;
    LabelDiv = line(QStringLiteral("Dividenden:"), nullptr, "LabelDiv").second;
    LabelZinsen = line(QStringLiteral("Zinsen:"), nullptr, "LabelZinsen").second;
    // Here the caption is kept as well as the value, because VKKontenuebersicht hides both when
    // there is no figure to show.
    std::tie(LabelInvKapital, LabelInvKapital2) =
        line(QStringLiteral("Investiertes Kapital:"), "LabelInvKapital", "LabelInvKapital2");
    std::tie(LabelKontenstand, LabelKontenstand2) =
        line(QStringLiteral("Kontenstand:"), "LabelKontenstand", "LabelKontenstand2");
    setBold(LabelKontenstand);
    setBold(LabelKontenstand2);
    layout->addLayout(grid);
    return panel;
}

void VKPage::buildMenu() {
    PopupMenuVK = new QMenu(this);
    PopupMenuVK->setObjectName(QStringLiteral("PopupMenuVK"));
    const auto item = [this](const QString& text, const char* name) {
        QAction* a = PopupMenuVK->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction* kopieren = item(QStringLiteral("Kopieren"), "MenuItemVKkopieren");
    kopieren->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QAction* einfuegen = item(QStringLiteral("Einfuegen"), "MenuItemVKeinfuegen");
    einfuegen->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    for (QAction* a : {kopieren, einfuegen}) {
        // The shortcut works only while the grid itself has the focus. In an open note editor,
        // Ctrl+C and Ctrl+V therefore remain the editor's own. The actions must also be added to
        // the grid, since the menu holding them is not the focused widget.
        a->setShortcutContext(Qt::WidgetShortcut);
        StringGridVK->addAction(a);
    }
    PopupMenuVK->addSeparator();
    QAction* bearbeiten = item(QStringLiteral("Bearbeiten"), "MenuItemVKbearbeiten");
    QAction* neu = item(QStringLiteral("Neu"), "MenuItemVKneu");
    PopupMenuVK->addSeparator();
    QAction* loeschen = item(QStringLiteral("Löschen"), "MenuItemVKloeschen");
    StringGridVK->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in the coordinates of its viewport, so it is mapped
    // through the viewport; mapping through the grid would shift the menu by the size of the
    // headers.
    connect(StringGridVK, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuVK->popup(StringGridVK->viewport()->mapToGlobal(pos)); });
    connect(kopieren, &QAction::triggered, this, &VKPage::MenuItemVKkopierenClick);
    connect(einfuegen, &QAction::triggered, this, &VKPage::MenuItemVKeinfuegenClick);
    connect(bearbeiten, &QAction::triggered, this, &VKPage::MenuItemVKbearbeitenClick);
    connect(neu, &QAction::triggered, this, &VKPage::MenuItemVKneuClick);
    connect(loeschen, &QAction::triggered, this, &VKPage::MenuItemVKloeschenClick);
}

// Rows and totals both take their filter from here, which keeps them on the same set of bookings.
// An empty string means that the part is not filtered.
KontoFilter VKPage::filter() const {
    return {m_kontoFilter, m_jahrFilter};
}

// Resets the filter and its box without reading anything: rows and totals stay as they are until
// the next entry. BitBtnVKalleKontenClick uses it as its reset and therefore enters the page right
// after.
void VKPage::databaseOpened() {
    m_kontoFilter.clear();
    DBLookupComboBoxVKkonten->setCurrentIndex(-1);
    // The placeholder may still name an account that showFilterChoices did not find in the list.
    DBLookupComboBoxVKkonten->setPlaceholderText(QString());
}

// The full refill. Without a connection the grid keeps what it shows. The three steps share one
// guarded call, so an exception while filling the rows also skips the filter lists and the totals.
void VKPage::TabSheetVKEnter() {
    gelesen();
    if (!m_session.connected())
        return;
    guarded(this, [this] {
        // Every refill shows the newest bookings first.
        m_folge = Sortierrichtung::Absteigend;
        fillRows(m_folge, kMaxHeight);
        showFilterChoices();
        VKKontenuebersicht();
    });
    StringGridVK->setFocus();
}

// Uses the same filter and order as TabSheetVKEnter, so the rows prepared here are the ones the
// entry asks for. It goes to the model directly and leaves m_folge, the sort arrow, the height and
// the selection alone. Exceptions other than DbError pass through.
void VKPage::vorbereiten() {
    try {
        m_model->fuellen(filter(), Sortierrichtung::Absteigend);
    } catch (const DbError&) {
    }
}

void VKPage::fillRows(Sortierrichtung folge, int maxHeight) {
    // Read before the model is filled, because the refill can change the selection.
    const int selected = StringGridVK->selectedRow();
    m_model->fuellen(filter(), folge);
    StringGridVK->showSortArrow(VK_Datum, folge == Sortierrichtung::Aufsteigend);
    StringGridVK->setMaxHeight(maxHeight);
    StringGridVK->applyHeight(Appearance::instance().gridFactor());
    // Keeps the row number within the new rows. Old row 12 with 5 rows left gives 4, a negative
    // number gives 0, and an empty grid gives -1.
    StringGridVK->selectGridRow(qMin(qMax(0, selected), m_model->rowCount() - 1));
}

// The light counterpart of fillRows: it sets neither order nor sort arrow, so callers ask
// zeilenNachziehbar first. The change runs at once, between reading the selected row and restoring
// it, which is why callers can capture by reference. An exception from it skips the steps that
// follow.
void VKPage::zeilenAendern(const std::function<void()>& aendern) {
    guarded(this, [&] {
        const int selected = StringGridVK->selectedRow();
        aendern();
        StringGridVK->setMaxHeight(kMaxHeight);
        StringGridVK->applyHeight(Appearance::instance().gridFactor());
        StringGridVK->selectGridRow(qMin(qMax(0, selected), m_model->rowCount() - 1));
        showFilterChoices();
        VKKontenuebersicht();
    });
    gelesen();
}

bool VKPage::zeilenNachziehbar() const {
    // A refill would also drop pasted texts and turn back to newest first.
    return m_folge == Sortierrichtung::Absteigend && !m_model->hasPasted();
}

void VKPage::neueBuchungenZeigen() {
    if (!m_session.connected())
        return;
    if (!zeilenNachziehbar()) {
        TabSheetVKEnter();
        return;
    }
    // The new bookings are counted in; only the rows drawn are read.
    zeilenAendern([&] { m_model->neuZaehlen(); });
    StringGridVK->setFocus();
}

// Rebuilds the account box from the stored brokers and then selects by m_kontoFilter, since clear
// has dropped the selection. It reads the database, so call it inside guarded.
void VKPage::showFilterChoices() {
    DBLookupComboBoxVKkonten->clear();
    DBLookupComboBoxVKkonten->addItems(brokerNamen(m_session.db()));
    const int konto = DBLookupComboBoxVKkonten->findText(m_kontoFilter);
    DBLookupComboBoxVKkonten->setCurrentIndex(konto);
    // A filter whose broker is gone still filters; the box names it all the same.
    DBLookupComboBoxVKkonten->setPlaceholderText(konto < 0 ? m_kontoFilter : QString());
    // setJahrFilter changes only the string; the box catches up here at the next refill.
    ComboBoxVKjahre->setCurrentIndex(m_jahrFilter.isEmpty() ? -1 : ComboBoxVKjahre->findText(m_jahrFilter));
}

// Queries the totals anew with the current filter; like showFilterChoices, it relies on the
// caller's guarded.
void VKPage::VKKontenuebersicht() {
    const Kontenuebersicht k = kontenuebersicht(m_session.db(), filter());
    LabelEinAus->setText(formatEuro(k.einAuszahlungen));
    LabelDiv->setText(formatEuro(k.dividenden));
    LabelZinsen->setText(formatEuro(k.zinsen));
    // Invested capital and balance are optional. Without a value, caption and amount disappear
    // together, and the 0.0 from value_or goes only into a hidden label.
    LabelInvKapital->setVisible(k.investiertesKapital.has_value());
    LabelInvKapital2->setVisible(k.investiertesKapital.has_value());
    LabelInvKapital2->setText(formatEuro(k.investiertesKapital.value_or(0.0)));
    LabelKontenstand->setVisible(k.kontenstand.has_value());
    LabelKontenstand2->setVisible(k.kontenstand.has_value());
    LabelKontenstand2->setText(formatEuro(k.kontenstand.value_or(0.0)));
}

void VKPage::DBLookupComboBoxVKkontenSelect() {
    // Must come before the refill, which clears this box and selects again from m_kontoFilter.
    m_kontoFilter = DBLookupComboBoxVKkonten->currentText();
    TabSheetVKEnter();
}

void VKPage::ComboBoxVKjahreSelect() {
    m_jahrFilter = ComboBoxVKjahre->currentText();
    TabSheetVKEnter();
}

void VKPage::BitBtnVKalleKontenClick() {
    databaseOpened();
    TabSheetVKEnter();
}

void VKPage::BitBtnVKalleJahreClick() {
    ComboBoxVKjahre->setCurrentIndex(-1);
    m_jahrFilter.clear();
    TabSheetVKEnter();
}

void VKPage::StringGridVKHeaderClick(int col) {
    if (col != VK_Datum)
        return;
    // The reversed order stays in m_folge, so zeilenNachziehbar answers false from now on. The
    // next new, edited or deleted booking then takes the full refill, which returns to newest
    // first.
    m_folge =
        m_folge == Sortierrichtung::Absteigend ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend;
    // The set of bookings is the same, so the totals stay as they are.
    guarded(this, [this] { fillRows(m_folge, kMaxHeightSortiert); });
    StringGridVK->setFocus();
}

void VKPage::StringGridVKEditingDone(int row, int col) {
    if (col != VK_Notiz)
        return;
    // The row number is only a place in the grid; the note is stored under the booking's id. The
    // text is read back from the model, which already holds the edit.
    const qint64 id = m_model->rowId(row);
    const QString notiz = m_model->text(row, VK_Notiz);
    guarded(this, [&] { notizAendern(m_session.db(), id, notiz); });
    // The grid holds the note already; a refill would drop pasted texts.
    gelesen();
}

void VKPage::MenuItemVKkopierenClick() {
    StringGridVK->copyCurrentCell();
}

void VKPage::MenuItemVKeinfuegenClick() {
    // On screen only; nothing is stored.
    StringGridVK->pasteIntoCurrentCell();
}

void VKPage::MenuItemVKneuClick() {
    if (!m_session.connected())
        return;
    {
        TForm_VKneu dialog(m_session, window());
        dialog.exec();
    }
    // Runs however the dialog was closed; after a cancel the recount finds the same bookings.
    neueBuchungenZeigen();
}

qint64 VKPage::selectedBooking() const {
    return StringGridVK->selectedId();
}

void VKPage::keinDatensatz() {
    Prompts::info(this, kCaption, meldungKeinDatensatz());
}

void VKPage::MenuItemVKbearbeitenClick() {
    // Keeps two cases apart: a failed read ends in the return after guarded, while an empty value
    // means that no booking is selected and brings up the hint.
    std::optional<Buchung> buchung;
    // Also when a filter leaves the grid without a row: there is no booking
    // to open then, whatever the table holds.
    if (!guarded(this, [&] {
            if (hatBuchungen(m_session.db()) && selectedBooking() > 0)
                buchung = buchungLaden(m_session.db(), selectedBooking());
        }))
        return;
    if (!buchung) {
        keinDatensatz();
        StringGridVK->setFocus();
        return;
    }
    bool gespeichert = false;
    {
        TForm_VKedit dialog(m_session, *buchung, window());
        gespeichert = dialog.exec() == QDialog::Accepted;
    }
    // A cancelled dialog also goes to the full refill below, as do rows sorted oldest first or
    // holding pasted texts.
    if (gespeichert && zeilenNachziehbar()) {
        // The rows are counted again; the edited one shows at the place of
        // its (maybe new) date when the windows are drawn.
        zeilenAendern([&] { m_model->neuZaehlen(); });
        StringGridVK->setFocus();
    } else {
        TabSheetVKEnter();
    }
    // The edited booking may have moved with its new date.
    StringGridVK->selectId(buchung->id);
}

void VKPage::MenuItemVKloeschenClick() {
    guarded(this, [this] {
        // Fixed before the question is asked, so the booking deleted is the one selected when the
        // command began. An empty table or a grid without a selected booking gives no positive id
        // and ends in the hint.
        const qint64 id = hatBuchungen(m_session.db()) ? selectedBooking() : 0;
        if (id <= 0) {
            keinDatensatz();
            return;
        }
        if (Prompts::ask(this, kCaption, frageWirklichLoeschen())) {
            buchungEntfernen(m_session.db(), id);
            // Both ways keep the row number, so the selection moves to the following booking.
            // After deleting the last of 5 rows, old row 4 becomes min(4, 3) = 3.
            if (zeilenNachziehbar()) {
                // Counted again, as a refill would show it.
                zeilenAendern([&] { m_model->neuZaehlen(); });
            } else {
                TabSheetVKEnter();
            }
        }
    });
    StringGridVK->setFocus();
}

} // namespace ww
