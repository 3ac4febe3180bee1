#include "pages/OrderbuchPage.h"

#include "app/Session.h"
#include "common/Formats.h"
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

QList<GridColumn> orderColumns() {
    const auto c = Qt::AlignCenter;
    const auto r = Qt::AlignRight;
    return {
        {QStringLiteral("Datum"), c},          {QStringLiteral("Art"), c},
        {QStringLiteral("ISIN"), c},           {QStringLiteral("Wertpapier"), Qt::AlignLeft},
        {QStringLiteral("Wertpapiertyp"), c},  {QStringLiteral("Stück"), r},
        {QStringLiteral("Kurs"), r},           {QStringLiteral("Gebühren"), r},
        {QStringLiteral("Steuern"), r},        {QStringLiteral("Preis"), r},
        {QStringLiteral("Gewinn/Verlust"), r}, {QStringLiteral("GV %"), r},
        {QStringLiteral("Broker/Konto"), c},
    };
}

const QColor kGruen(0x00, 0x80, 0x00);
const QColor kRot(0xFF, 0x00, 0x00);

QColor cellColour(const GridModel* model, int row, int col) {
    const QString text = model->text(row, col);
    if (col == OB_GV || col == OB_GVP)
        return text.startsWith(QLatin1Char('-')) ? kRot : kGruen;
    if (col == OB_Art) {
        if (text == QLatin1String("Kauf") || text == QLatin1String("Einbuchung"))
            return kGruen;
        if (text == QLatin1String("Verkauf") || text == QLatin1String("Ausbuchung"))
            return kRot;
    }
    return QColor(Qt::black);
}

QString betragOderLeer(double x) {
    return x == 0 ? QString() : formatEuro(x);
}

} // namespace

QStringList orderZellen(const Order& o) {
    const QDateTime datum = o.datumZeit();
    const bool gewinn = orderZeigtGewinn(o.art);
    return {datum.isValid() ? formatOrderDateTime(datum) : QString(),
            o.art,
            o.isin,
            o.wertpapier,
            o.typ,
            formatQuantity(o.stueck, o.typ),
            formatRate(o.kurs),
            betragOderLeer(o.gebuehr),
            betragOderLeer(o.steuern),
            formatEuro(o.preis),
            gewinn ? formatEuro(o.gv) : QString(),
            gewinn ? formatPercent(o.gvp) : QString(),
            o.broker,
            QString::number(o.id)};
}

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

    StringGridOB = new Grid(QStringLiteral("StringGridOB"), orderColumns(), kMaxHeight, this);
    StringGridOB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridOB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The documented widths exceed most screens; the columns are narrowed to
    // fit, and a scroll bar appears only when even their texts do not fit.
    StringGridOB->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont bold = StringGridOB->horizontalHeader()->font();
    bold.setBold(true);
    StringGridOB->horizontalHeader()->setFont(bold);
    kopfFett();
    // The grid re-applies its colours on a scheme change (connected first, so it runs first).
    connect(&Appearance::instance(), &Appearance::schemeChanged, this, &OrderbuchPage::kopfFett);
    GridModel* model = StringGridOB->gridModel();
    model->foreground = [model](int row, int col) { return cellColour(model, row, col); };
    model->hint = [this](int row, int col) {
        // Only a cut-off text gets its full text as hint.
        const QString text = StringGridOB->gridModel()->text(row, col);
        if (col == OB_ID || text.isEmpty())
            return QString();
        return StringGridOB->fontMetrics().horizontalAdvance(text) + kRand > StringGridOB->columnWidth(col)
                   ? text
                   : QString();
    };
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

void OrderbuchPage::refill() {
    guarded(this, [this] {
        fill(orderbuchZeilen(m_session.db()));
        LabelOrderAnzahl->setText(QString::number(orderAnzahl(m_session.db())));
        StringGridOB->applyHeight(m_session.gridFactor());
    });
}

void OrderbuchPage::fill(const QVector<Order>& orders) {
    QVector<QStringList> rows;
    rows.reserve(orders.size());
    for (const Order& o : orders)
        rows.append(orderZellen(o));

    // What each column's texts need, for the narrowing to the visible width.
    const QFontMetrics cells = StringGridOB->fontMetrics();
    const QFontMetrics header(StringGridOB->horizontalHeader()->font());
    m_needed = QVector<int>(OB_ID, 0);
    const GridModel* model = StringGridOB->gridModel();
    for (int c = 0; c < OB_ID; ++c)
        m_needed[c] =
            header.horizontalAdvance(model->column(c).title) + kKopfRand + (sortierbar(c) ? kPfeil : 0);
    for (const QStringList& row : rows)
        for (int c = 0; c < OB_ID; ++c)
            // Long security names may be cut (their hint shows them whole); the
            // name column takes up what the others leave.
            if (c != OB_Wertpapier)
                m_needed[c] = qMax(m_needed[c], cells.horizontalAdvance(row[c]) + kRand);

    StringGridOB->gridModel()->setRows(std::move(rows));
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
        // Share the visible width in the documented proportions; a column that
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
        guarded(this, [&] {
            fill(orderbuchSortiert(m_session.db(), spalte,
                                   ascending ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend));
        });
        if (startup)
            StringGridOB->applyHeight(m_session.gridFactor());
        StringGridOB->selectGridRow(0);
    } else if (col == OB_Art || col == OB_ISIN || col == OB_Wertpapier || col == OB_Typ || col == OB_Broker) {
        StringGridOB->sortInGrid(col);
    }
}

void OrderbuchPage::MenuItemOBkopierenClick() {
    StringGridOB->copyCurrentCell();
}

void OrderbuchPage::MenuItemOBloeschenClick() {
    if (StringGridOB->gridModel()->rowCount() == 0)
        return;
    const int row = qMax(StringGridOB->selectedRow(), 0);
    const qint64 id = StringGridOB->gridModel()->text(row, OB_ID).toLongLong();
    if (Prompts::ask(this, QStringLiteral("Wertwacht"),
                     QStringLiteral("Möchten Sie den Datensatz wirklich löschen?")))
        guarded(this, [&] { orderLoeschen(m_session.db(), id); });
    refill();
    StringGridOB->selectGridRow(qMin(row, StringGridOB->gridModel()->rowCount() - 1));
    StringGridOB->setFocus();
}

void OrderbuchPage::MenuItemOBbearbeitenClick() {
    if (StringGridOB->gridModel()->rowCount() == 0)
        return;
    const int row = qMax(StringGridOB->selectedRow(), 0);
    const qint64 id = StringGridOB->gridModel()->text(row, OB_ID).toLongLong();
    {
        TForm_OBedit dialog(m_session, id, window());
        dialog.exec();
    }
    refill();
    const GridModel* model = StringGridOB->gridModel();
    const QString idText = QString::number(id);
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->text(r, OB_ID) == idText) {
            StringGridOB->selectGridRow(r);
            StringGridOB->scrollTo(model->index(r, 0));
            break;
        }
    }
    StringGridOB->setFocus();
}

} // namespace ww
