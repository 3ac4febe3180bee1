#include "pages/OrderbuchPage.h"

#include "buch/Session.h"
#include "common/Formats.h"
#include "db/DbError.h"
#include "dialogs/TForm_OBedit.h"
#include "Guard.h"
#include "Prompts.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <numeric>

namespace ww {

namespace {

const int kMaxHeight = 682;
const int kBreiten[OB_ID] = {150, 120, 150, 450, 170, 140, 150, 135, 135, 150, 165, 105, 225};
const int kRand = 8;      // cell padding beside the text
const int kKopfRand = 12; // header padding beside the title
const int kPfeil = 18;    // room for a sort arrow in a sortable header

bool sortierbar(int col) {
    return col == OB_Datum || col == OB_Art || col == OB_ISIN || col == OB_Wertpapier || col == OB_Typ ||
           col == OB_GV || col == OB_GVP || col == OB_Broker;
}

} // namespace

OrderbuchPage::OrderbuchPage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* anzahlLabel = new QLabel(QStringLiteral("Orderanzahl:"), this);
    LabelOrderAnzahl = new QLabel(QStringLiteral("0"), this);
    LabelOrderAnzahl->setObjectName(QStringLiteral("LabelOrderAnzahl"));
    LabelOrderAnzahl->setStyleSheet(QStringLiteral("font-weight: bold;"));
    anzahlLabel->setBuddy(LabelOrderAnzahl);
    top->addWidget(anzahlLabel);
    top->addWidget(LabelOrderAnzahl);
    top->addStretch();
    auto* vorsicht = new QGroupBox(QStringLiteral("Bitte mit Vorsicht verwenden!"), this);
    vorsicht->setObjectName(QStringLiteral("PanelOBvorsicht"));
    auto* buttons = new QHBoxLayout(vorsicht);
    BitBtnOBbearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), vorsicht);
    BitBtnOBbearbeiten->setObjectName(QStringLiteral("BitBtnOBbearbeiten"));
    BitBtnOBloeschen = new QPushButton(QStringLiteral("Löschen"), vorsicht);
    BitBtnOBloeschen->setObjectName(QStringLiteral("BitBtnOBloeschen"));
    buttons->addWidget(BitBtnOBbearbeiten);
    buttons->addWidget(BitBtnOBloeschen);
    top->addWidget(vorsicht);
    layout->addLayout(top);

    m_model = new OrderModel;
    m_model->setDatenbank([this] { return m_session.connected() ? &m_session.db() : nullptr; });
    StringGridOB = new Grid(QStringLiteral("StringGridOB"), m_model, kMaxHeight, this);
    StringGridOB->setAccessibleName(QStringLiteral("Orderbuch"));
    StringGridOB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridOB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The fixed column widths add up to more than most screens show; the
    // columns are narrowed to fit, and a scroll bar appears only when even
    // their texts do not fit.
    StringGridOB->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont bold = StringGridOB->horizontalHeader()->font();
    bold.setBold(true);
    StringGridOB->horizontalHeader()->setFont(bold);
    kopfFett();
    // The grid re-applies its colours on a scheme change (connected first, so it runs first).
    connect(&Appearance::instance(), &Appearance::schemeChanged, this, &OrderbuchPage::kopfFett);
    for (int c = 0; c < OB_ID; ++c)
        StringGridOB->setColumnWidth(c, kBreiten[c]);
    StringGridOB->viewport()->installEventFilter(this);
    layout->addWidget(StringGridOB);
    layout->addStretch();

    PopupMenuOB = new QMenu(this);
    PopupMenuOB->setObjectName(QStringLiteral("PopupMenuOB"));
    QAction* kopieren = PopupMenuOB->addAction(QStringLiteral("Kopieren"));
    kopieren->setObjectName(QStringLiteral("MenuItemOBkopieren"));
    kopieren->setShortcut(QKeySequence::Copy);
    kopieren->setShortcutContext(Qt::WidgetShortcut);
    StringGridOB->addAction(kopieren);
    PopupMenuOB->addSeparator();
    QAction* bearbeiten = PopupMenuOB->addAction(QStringLiteral("Bearbeiten  [!]"));
    bearbeiten->setObjectName(QStringLiteral("MenuItemOBbearbeiten"));
    QAction* loeschen = PopupMenuOB->addAction(QStringLiteral("Löschen  [!]"));
    loeschen->setObjectName(QStringLiteral("MenuItemOBloeschen"));
    StringGridOB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGridOB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuOB->popup(StringGridOB->viewport()->mapToGlobal(pos)); });

    connect(kopieren, &QAction::triggered, this, &OrderbuchPage::MenuItemOBkopierenClick);
    connect(bearbeiten, &QAction::triggered, this, &OrderbuchPage::MenuItemOBbearbeitenClick);
    connect(loeschen, &QAction::triggered, this, &OrderbuchPage::MenuItemOBloeschenClick);
    connect(BitBtnOBbearbeiten, &QPushButton::clicked, this, &OrderbuchPage::MenuItemOBbearbeitenClick);
    connect(BitBtnOBloeschen, &QPushButton::clicked, this, &OrderbuchPage::MenuItemOBloeschenClick);
    connect(StringGridOB, &Grid::headerClicked, this, &OrderbuchPage::StringGridOBHeaderClick);
}

void OrderbuchPage::enter() {
    refill();
    StringGridOB->selectGridRow(0);
    StringGridOB->setFocus();
}

void OrderbuchPage::vorbereiten() {
    try {
        m_model->fuellen(OrderSortierung::Datum, Sortierrichtung::Absteigend);
    } catch (const DbError&) {
    }
}

void OrderbuchPage::refill() {
    gelesen();
    m_wieEintritt = true;
    guarded(this, [this] {
        fill(OrderSortierung::Datum, Sortierrichtung::Absteigend);
        LabelOrderAnzahl->setText(QString::number(orderAnzahl(m_session.db())));
        StringGridOB->applyHeight(Appearance::instance().gridFactor());
    });
}

void OrderbuchPage::fill(OrderSortierung spalte, Sortierrichtung folge) {
    m_model->fuellen(spalte, folge);
    // What each column's texts need, for the narrowing to the visible width.
    const QFontMetrics header(StringGridOB->horizontalHeader()->font());
    m_needed = QVector<int>(OB_ID, 0);
    for (int c = 0; c < OB_ID; ++c) {
        m_needed[c] =
            header.horizontalAdvance(m_model->column(c).title) + kKopfRand + (sortierbar(c) ? kPfeil : 0);
        // Long security names may be cut (their hint shows them whole); the
        // name column takes up what the others leave.
        if (c != OB_Wertpapier)
            m_needed[c] = qMax(m_needed[c], StringGridOB->sampledTextWidth(c) + kRand);
    }
    fitColumns();
}

void OrderbuchPage::fitColumns() {
    QVector<int> widths(std::begin(kBreiten), std::end(kBreiten));
    // Room for the vertical scroll bar is kept, so the columns do not jump
    // when it comes with more orders.
    const QScrollBar* senkrecht = StringGridOB->verticalScrollBar();
    const int avail =
        StringGridOB->viewport()->width() - (senkrecht->isVisible() ? 0 : senkrecht->sizeHint().width());
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (avail > 0 && total > avail && m_needed.size() == OB_ID) {
        // Share the visible width in the proportions of the fixed widths; a column that
        // would fall below what its texts need keeps that, the others share the rest.
        QVector<bool> fest(OB_ID, false);
        for (bool changed = true; changed;) {
            changed = false;
            int frei = avail;
            int anteile = 0;
            for (int c = 0; c < OB_ID; ++c) {
                if (fest[c])
                    frei -= widths[c];
                else
                    anteile += kBreiten[c];
            }
            for (int c = 0; c < OB_ID; ++c) {
                if (fest[c])
                    continue;
                const int w = anteile > 0 ? int(double(qMax(frei, 0)) * kBreiten[c] / anteile) : 0;
                const int minimum = qMin(m_needed[c], kBreiten[c]);
                if (w < minimum) {
                    widths[c] = minimum;
                    fest[c] = true;
                    changed = true;
                } else {
                    widths[c] = qMin(w, kBreiten[c]);
                }
            }
        }
    }
    for (int c = 0; c < OB_ID; ++c)
        StringGridOB->setColumnWidth(c, widths[c]);
}

void OrderbuchPage::kopfFett() {
    QHeaderView* kopf = StringGridOB->horizontalHeader();
    const QString regel = QStringLiteral(" QHeaderView::section { font-weight: bold; }");
    if (!kopf->styleSheet().endsWith(regel))
        kopf->setStyleSheet(kopf->styleSheet() + regel);
}

bool OrderbuchPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGridOB->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void OrderbuchPage::StringGridOBHeaderClick(int col) {
    headerClick(col, false);
}

void OrderbuchPage::StringGridOBStartupClick() {
    headerClick(OB_Datum, true);
}

void OrderbuchPage::headerClick(int col, bool startup) {
    if (col == OB_Datum || col == OB_GV || col == OB_GVP) {
        StringGridOB->flipSortDirection();
        const bool ascending = StringGridOB->sortAscending();
        StringGridOB->showSortArrow(col, ascending);
        const OrderSortierung spalte = col == OB_Datum ? OrderSortierung::Datum
                                       : col == OB_GV  ? OrderSortierung::Gewinn
                                                       : OrderSortierung::Prozent;
        // Newest first by date is the order of the page's entry.
        m_wieEintritt = spalte == OrderSortierung::Datum && !ascending;
        // At start-up the page is not shown yet; its first entry reads the
        // orders in exactly this order.
        if (startup)
            return;
        guarded(this, [&] {
            fill(spalte, ascending ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend);
        });
        StringGridOB->selectGridRow(0);
    } else if (col == OB_Art || col == OB_ISIN || col == OB_Wertpapier || col == OB_Typ || col == OB_Broker) {
        guarded(this, [&] { StringGridOB->sortInGrid(col); });
        m_wieEintritt = false;
    }
}

void OrderbuchPage::MenuItemOBkopierenClick() {
    StringGridOB->copyCurrentCell();
}

void OrderbuchPage::MenuItemOBloeschenClick() {
    if (m_model->rowCount() == 0)
        return;
    const int row = qMax(StringGridOB->selectedRow(), 0);
    const qint64 id = m_model->rowId(row);
    bool geloescht = false;
    if (Prompts::ask(this, QStringLiteral("Wertwacht"),
                     QStringLiteral("Möchten Sie den Datensatz wirklich löschen?")))
        guarded(this, [&] { geloescht = orderLoeschen(m_session.db(), id); });
    // Taking out the one row shows what a refill would, without reading a
    // large order book again, while the rows stand as the entry fills them;
    // pasted texts go only with a refill.
    if (geloescht && m_wieEintritt && !m_model->hasPasted()) {
        m_model->removeGridRow(row);
        guarded(this, [this] {
            LabelOrderAnzahl->setText(QString::number(orderAnzahl(m_session.db())));
            StringGridOB->applyHeight(Appearance::instance().gridFactor());
        });
        gelesen();
    } else {
        refill();
    }
    StringGridOB->selectGridRow(qMin(row, StringGridOB->gridModel()->rowCount() - 1));
    StringGridOB->setFocus();
}

void OrderbuchPage::MenuItemOBbearbeitenClick() {
    if (m_model->rowCount() == 0)
        return;
    const int row = qMax(StringGridOB->selectedRow(), 0);
    const qint64 id = m_model->rowId(row);
    {
        TForm_OBedit dialog(m_session, id, window());
        dialog.exec();
    }
    refill();
    StringGridOB->selectId(id);
    StringGridOB->setFocus();
}

} // namespace ww
