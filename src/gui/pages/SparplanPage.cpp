/*
 * Shows the savings plans in a grid and carries out the commands of its buttons and context menu.
 * A command on an existing plan first goes through gewaehlt(), which checks it against the status
 * in the grid and returns the plan's id, or 0 once the user has been told why not. Then comes a
 * question, a dialog or both, the work on the database, and refillBei(), which reads the list
 * again and returns to the plan. Creating a plan needs no selection and skips that check.
 */
#include "pages/SparplanPage.h"

#include "buch/Session.h"
#include "common/Meldungen.h"
#include "dialogs/TForm_SparEdit.h"
#include "dialogs/TForm_SparExec.h"
#include "dialogs/TForm_SparNeu.h"
#include "dialogs/TForm_SparResume.h"
#include "Guard.h"
#include "models/SparplanModel.h"
#include "Prompts.h"
#include "savings/Sparplan.h"
#include "savings/SparplanBefehle.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace ww {

namespace {

const int kMaxHeight = 642;
// Full width of each column, in column order, which fitColumns() treats as the upper limit.
// Together they make 1983 pixels. A column added without an entry here would get width 0.
const int kBreiten[SP_ID] = {450, 129, 150, 195, 150, 81, 129, 129, 120, 120, 120, 210};
const QString kProgramm = QStringLiteral("Wertwacht");

// The status cell: its background as every cell's, the digit unseen, the
// state's icon 18 pixels from the left edge (scaled with the screen).
class StatusDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the cell without text and icon, then paints the icon itself at a fixed
    // place.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Has to be copied before opt.icon is emptied below.
        const QIcon icon = opt.icon;
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        if (icon.isNull())
            return;
        // With a factor of 1.5 the icon is 24 pixels wide, 27 from the left edge and, as 1.5 is
        // rounded up, 2 from the top.
        const double f = Appearance::instance().gridFactor();
        const int size = int(std::lround(16 * f));
        icon.paint(painter, QRect(option.rect.left() + int(std::lround(18 * f)),
                                  option.rect.top() + int(std::lround(1 * f)), size, size));
    }
};

} // namespace

SparplanPage::SparplanPage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);

    m_model = new SparplanModel;
    StringGridSpar = new Grid(QStringLiteral("StringGridSpar"), m_model, kMaxHeight, this);
    StringGridSpar->setAccessibleName(QStringLiteral("Sparpläne"));
    StringGridSpar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridSpar->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGridSpar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid is the delegate's parent and deletes it; the view itself does not take ownership.
    StringGridSpar->setItemDelegateForColumn(SP_Status, new StatusDelegate(StringGridSpar));
    for (int c = 0; c < SP_ID; ++c)
        StringGridSpar->setColumnWidth(c, kBreiten[c]);
    // The viewport is watched and not the grid, as its width also changes when the vertical scroll
    // bar comes or goes.
    StringGridSpar->viewport()->installEventFilter(this);
    kopfFett();
    // The grid was constructed earlier and its own connection to this signal runs first, so the
    // bold rule is appended to the style sheet already renewed.
    connect(&Appearance::instance(), &Appearance::schemeChanged, this, &SparplanPage::kopfFett);
    layout->addWidget(StringGridSpar);

    auto* unten = new QHBoxLayout;
    BitBtnSparEdit = new QPushButton(QStringLiteral("Ändern"), this);
    BitBtnSparEdit->setObjectName(QStringLiteral("BitBtnSparEdit"));
    BitBtnSparNeu = new QPushButton(QStringLiteral("Neu"), this);
    BitBtnSparNeu->setObjectName(QStringLiteral("BitBtnSparNeu"));
    for (QPushButton* b : {BitBtnSparEdit, BitBtnSparNeu}) {
        // The buttons take the focus on a click but are left out of the Tab order.
        b->setFocusPolicy(Qt::ClickFocus);
        unten->addWidget(b);
    }
    unten->addStretch();
    buildLegend(this, unten);
    layout->addLayout(unten);
    layout->addStretch();

    buildMenu();
    connect(BitBtnSparEdit, &QPushButton::clicked, this, &SparplanPage::BitBtnSparEditClick);
    connect(BitBtnSparNeu, &QPushButton::clicked, this, &SparplanPage::BitBtnSparNeuClick);
}

void SparplanPage::buildLegend(QWidget* parent, QBoxLayout* layout) {
    auto* legende = new QGroupBox(parent);
    legende->setObjectName(QStringLiteral("PanelSparLegende"));
    auto* zeile = new QHBoxLayout(legende);
    // Each status with its text and colour. The icon comes from SparplanModel, so a changed icon
    // needs no change here, but a new status needs its own row.
    const struct {
        SparStatus status;
        const char* text;
        const char* farbe;
    } eintraege[] = {{SparStatus::Aktiv, "Sparplan aktiv", "#008000"},
                     {SparStatus::Pausiert, "Sparplan pausiert", "#808080"},
                     {SparStatus::Beendet, "Sparplan beendet", "#FF0000"}};
    for (const auto& e : eintraege) {
        auto* bild = new QLabel(legende);
        bild->setPixmap(SparplanModel::statusIcon(e.status).pixmap(16, 16));
        auto* text = new QLabel(QString::fromUtf8(e.text), legende);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(e.farbe)));
        zeile->addWidget(bild);
        zeile->addWidget(text);
        zeile->addSpacing(12);
    }
    layout->addWidget(legende);
}

void SparplanPage::buildMenu() {
    PopupMenuSpar = new QMenu(this);
    PopupMenuSpar->setObjectName(QStringLiteral("PopupMenuSpar"));
    // Creates one entry and connects it to a slot without parameters; the checked flag of
    // triggered() is dropped. "Neu" and "Ändern" share their slots with the buttons, so both ways
    // behave alike.
    const auto item = [this](const QString& text, const char* name, void (SparplanPage::*slot)()) {
        QAction* a = PopupMenuSpar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("Sparplan ausführen"), "MenuItemSparExec", &SparplanPage::MenuItemSparExecClick);
    PopupMenuSpar->addSeparator();
    item(QStringLiteral("Neu"), "MenuItemSparNeu", &SparplanPage::BitBtnSparNeuClick);
    item(QStringLiteral("Ändern"), "MenuItemSparEdit", &SparplanPage::BitBtnSparEditClick);
    PopupMenuSpar->addSeparator();
    item(QStringLiteral("Sparplan pausieren"), "MenuItemSparPause", &SparplanPage::MenuItemSparPauseClick);
    item(QStringLiteral("Sparplan aktivieren"), "MenuItemSparResume", &SparplanPage::MenuItemSparResumeClick);
    PopupMenuSpar->addSeparator();
    item(QStringLiteral("Sparplan beenden"), "MenuItemSparStop", &SparplanPage::MenuItemSparStopClick);
    PopupMenuSpar->addSeparator();
    item(QStringLiteral("Löschen"), "MenuItemSparLoeschen", &SparplanPage::MenuItemSparLoeschenClick);
    StringGridSpar->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position is relative to the viewport, so it is mapped from there;
    // mapping from the grid would shift the menu by the header's height. popup() returns at once,
    // and the chosen action arrives through its signal.
    connect(StringGridSpar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuSpar->popup(StringGridSpar->viewport()->mapToGlobal(pos));
    });
}

// Only reacts to the resize and passes the event on, so the grid still handles it.
bool SparplanPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGridSpar->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

// Depends on the texts as well as on the visible width, and so runs after each refill and each
// resize of the viewport.
void SparplanPage::fitColumns() {
    const int verfuegbar = StringGridSpar->viewport()->width();
    QFont fett = StringGridSpar->horizontalHeader()->font();
    fett.setBold(true); // the titles are drawn bold
    const QFontMetrics kopf(fett);
    // Every column gets what its title and texts need (never more than its
    // full width); what room is left goes to the columns in proportion to what
    // they lack of their full width, so the grid fits without cutting a text.
    int bedarf[SP_ID];
    int summeBedarf = 0;
    int summeFehlt = 0;
    for (int c = 0; c < SP_ID; ++c) {
        const int noetig = qMax(kopf.horizontalAdvance(m_model->column(c).title) + 16,
                                StringGridSpar->sampledTextWidth(c) + 8);
        // The status column holds an icon, not its hidden digit.
        bedarf[c] = qMin(c == SP_Status ? 40 : noetig, kBreiten[c]);
        summeBedarf += bedarf[c];
        // Cannot be negative, since the need was capped at the full width above.
        summeFehlt += kBreiten[c] - bedarf[c];
    }
    // Negative when even the bare needs exceed the visible width. Each column then gets exactly
    // its need, and the grid scrolls sideways.
    const int rest = verfuegbar - summeBedarf;
    for (int c = 0; c < SP_ID; ++c) {
        int breite = kBreiten[c];
        // Say the needs add up to 1500, so 483 pixels are lacking, and 1700 are visible: rest is
        // 200. A column that needs 300 of its 450 gets 300 + 150 * 200 / 483 = 362. The division
        // rounds down, so the shares never exceed the rest. With enough room, or before the
        // viewport has a width, the full widths stay.
        if (verfuegbar > 0 && rest < summeFehlt)
            breite =
                bedarf[c] + (rest > 0 && summeFehlt > 0 ? (kBreiten[c] - bedarf[c]) * rest / summeFehlt : 0);
        StringGridSpar->setColumnWidth(c, breite);
    }
}

// Runs at construction and after each scheme change. The check of the ending keeps the rule from
// being appended again when the style sheet was not replaced in between.
void SparplanPage::kopfFett() {
    QHeaderView* kopf = StringGridSpar->horizontalHeader();
    const QString regel = QStringLiteral(" QHeaderView::section { font-weight: bold; }");
    if (!kopf->styleSheet().endsWith(regel))
        kopf->setStyleSheet(kopf->styleSheet() + regel);
}

void SparplanPage::lesen() {
    // Sent before the list is read, so directly connected receivers are done by then and their
    // changes to the book are included. A direct call of enter() or refill() does not send it.
    Q_EMIT eingetreten();
    enter();
}

void SparplanPage::enter() {
    refill();
    StringGridSpar->selectGridRow(0);
    StringGridSpar->setFocus();
}

void SparplanPage::refill() {
    gelesen();
    guarded(this, [this] {
        // The model receives a function instead of a finished list, so the query runs when the
        // model calls it. The height follows, as it depends on the new rows.
        m_model->setRecords([this] { return sparplanListe(m_session.db()); });
        StringGridSpar->applyHeight(Appearance::instance().gridFactor());
    });
    // New texts may need other widths even though the viewport has not changed its size.
    fitColumns();
}

// Notes the row before the refill in case the plan is gone afterwards. If the last of five rows
// was deleted, row 4 no longer exists and min(4, 3) selects row 3, the new last one; otherwise the
// plan that moved up is selected.
void SparplanPage::refillBei(qint64 id) {
    const int row = qMax(StringGridSpar->selectedRow(), 0);
    refill();
    if (!StringGridSpar->selectId(id))
        StringGridSpar->selectGridRow(qMin(row, m_model->rowCount() - 1));
    StringGridSpar->setFocus();
}

// The result 0 means that the command is refused and the message has already been shown, so
// callers just stop. This relies on no plan having the id 0.
qint64 SparplanPage::gewaehlt(SparBefehl befehl) {
    if (m_model->rowCount() == 0) {
        Prompts::info(this, kProgramm, meldungKeinDatensatz());
        return 0;
    }
    // Without a selection the command applies to the first row.
    const int row = qMax(StringGridSpar->selectedRow(), 0);
    // The state as the grid shows it, the hidden digit of the status column.
    const SparFehler fehler =
        sparBefehlPruefen(befehl, sparStatusAusZahl(m_model->rawValue(row, SP_Status).toInt()));
    if (fehler != SparFehler::Keiner) {
        Prompts::info(this, sparBefehlTitel(befehl), sparFehlerText(fehler));
        return 0;
    }
    return m_model->rowId(row);
}

// Stays silent on Keiner, so callers can pass on a result without checking it.
void SparplanPage::zeige(SparBefehl befehl, SparFehler fehler) {
    if (fehler != SparFehler::Keiner)
        Prompts::info(this, sparBefehlTitel(befehl), sparFehlerText(fehler));
}

// Loads the plan afresh instead of using the grid's values and opens the dialog on it. Dialog must
// be constructible from session, plan and parent window and offer exec(). If loading fails no
// dialog opens; if it succeeds without finding a plan, PlanFehlt is shown. The grid is read again
// in each of these cases, so a plan that has vanished also leaves the list.
template <class Dialog> void SparplanPage::oeffnen(SparBefehl befehl, qint64 id) {
    std::optional<Sparplan> plan;
    if (guarded(this, [&] { plan = sparplanLaden(m_session.db(), id); })) {
        if (plan) {
            Dialog dialog(m_session, *plan, window());
            dialog.exec();
        } else {
            zeige(befehl, SparFehler::PlanFehlt);
        }
    }
    refillBei(id);
}

void SparplanPage::BitBtnSparNeuClick() {
    {
        // The inner block destroys the dialog before the list is read again.
        TForm_SparNeu dialog(m_session, window());
        dialog.exec();
    }
    refill();
    // The id of a new plan is not known here, so the selection goes to the first row instead of
    // following the plan.
    StringGridSpar->selectGridRow(0);
    StringGridSpar->setFocus();
}

void SparplanPage::BitBtnSparEditClick() {
    if (const qint64 id = gewaehlt(SparBefehl::Aendern))
        oeffnen<TForm_SparEdit>(SparBefehl::Aendern, id);
}

void SparplanPage::MenuItemSparExecClick() {
    if (const qint64 id = gewaehlt(SparBefehl::Ausfuehren))
        oeffnen<TForm_SparExec>(SparBefehl::Ausfuehren, id);
}

void SparplanPage::MenuItemSparPauseClick() {
    const qint64 id = gewaehlt(SparBefehl::Pausieren);
    // The id is tested first, so a refused command does not bring up the question as well. A "no"
    // leaves without a refill, as nothing has changed.
    if (!id || !Prompts::ask(this, sparBefehlTitel(SparBefehl::Pausieren),
                             QStringLiteral("Möchten Sie den Sparplan wirklich pausieren?")))
        return;
    // Keeps this value if the guarded work breaks off before assigning, and zeige() then adds no
    // second message. The command returns a result of its own because the status checked in
    // gewaehlt() was only the one on display.
    SparFehler fehler = SparFehler::Keiner;
    guarded(this, [&] { fehler = sparplanPausieren(m_session.db(), id); });
    zeige(SparBefehl::Pausieren, fehler);
    refillBei(id);
}

void SparplanPage::MenuItemSparResumeClick() {
    const qint64 id = gewaehlt(SparBefehl::Aktivieren);
    if (!id || !Prompts::ask(this, sparBefehlTitel(SparBefehl::Aktivieren),
                             QStringLiteral("Möchten Sie den Sparplan wieder aktivieren?")))
        return;
    // Unlike pausing, resuming is not done here: the dialog receives the loaded plan, and
    // oeffnen() takes care of the refill.
    oeffnen<TForm_SparResume>(SparBefehl::Aktivieren, id);
}

void SparplanPage::MenuItemSparStopClick() {
    const qint64 id = gewaehlt(SparBefehl::Beenden);
    if (!id || !Prompts::ask(this, sparBefehlTitel(SparBefehl::Beenden),
                             QStringLiteral("Möchten Sie den Sparplan wirklich beenden?")))
        return;
    SparFehler fehler = SparFehler::Keiner;
    // Follows the same pattern as pausing: the result is shown if it is an error, and the list is
    // read again either way.
    guarded(this, [&] { fehler = sparplanBeenden(m_session.db(), id); });
    zeige(SparBefehl::Beenden, fehler);
    refillBei(id);
}

void SparplanPage::MenuItemSparLoeschenClick() {
    const qint64 id = gewaehlt(SparBefehl::Loeschen);
    if (!id)
        return;
    // A "no" skips only the deletion; the refill below runs regardless. After a deletion the id is
    // no longer found, and refillBei() falls back to the row number.
    if (Prompts::ask(this, kProgramm, frageWirklichLoeschen()))
        guarded(this, [&] { sparplanLoeschen(m_session.db(), id); });
    refillBei(id);
}

} // namespace ww
