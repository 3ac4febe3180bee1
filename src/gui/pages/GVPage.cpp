/*
 * Lays out the profit page and fills it from the session's database: yearly figures beside a month
 * table and a dividend ranking, with a chart below. Entering the page picks the current year and
 * refreshes all four parts; choosing a year refreshes figures, months and ranking, and the two
 * buttons only the ranking. The year is kept nowhere but in the combo box, from which jahr() reads
 * it. Database work starts after a connected() check and runs inside guarded().
 */
#include "pages/GVPage.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "Guard.h"
#include "models/GVModel.h"
#include "stats/DividendenRanking.h"
#include "stats/Jahresergebnis.h"
#include "stats/Performance.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"
#include "widgets/PerformanceChart.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ww {

namespace {

const int kMaxHeightMonate = 260;
const int kMaxHeightRanking = 261;
const QColor kKastanie(0x80, 0x00, 0x00);

// Works on a copy of the widget's own font, so family and size stay and only the weight changes.
void setBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// The fixed first column of the two grids: painted like the title row.
class KopfspalteDelegate final : public QStyledItemDelegate {
public:
    // The grid is also the QObject parent: a view does not own its delegates, so this is what
    // deletes the delegate together with the grid.
    explicit KopfspalteDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The colour is asked of the grid at each paint instead of being stored, so the delegate
        // need not be replaced when the scheme changes.
        painter->fillRect(option.rect, toQColor(m_grid->scheme().kopf));
        QStyleOptionViewItem opt = option;
        // Fills in what the model supplies, background included, so the overrides below must come
        // after it. Selection, focus frame or a background brush would otherwise be drawn over the
        // header colour just filled in.
        initStyleOption(&opt, index);
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.backgroundBrush = Qt::NoBrush;
        opt.palette.setColor(QPalette::Text, Qt::black);
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

private:
    Grid* m_grid;
};

// Header and alternate row colours from the scheme; the data cells stay white.
void profitGridFarben(Grid* grid) {
    grid->setApplyBackground(false);
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, Qt::white);
    grid->setPalette(p);
    grid->applyScheme(Appearance::instance().scheme());
    grid->setItemDelegateForColumn(0, new KopfspalteDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setBold(grid->horizontalHeader());
    setBold(grid->horizontalHeader()->viewport());
}

} // namespace

GVPage::GVPage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("GVPage"));
    auto* layout = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(buildFiguren(), 0, Qt::AlignTop);

    m_monate = new GVMonatModel;
    StringGridGV = new Grid(QStringLiteral("StringGridGV"), m_monate, kMaxHeightMonate, this);
    StringGridGV->setAccessibleName(QStringLiteral("Monatsübersicht"));
    profitGridFarben(StringGridGV);
    StringGridGV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridGV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The loop uses the column number as index, so the columns from GV_Monat up to, but without,
    // GV_ID must lie within 0 to 3.
    const int breiten[] = {95, 130, 130, 130};
    for (int c = GV_Monat; c < GV_ID; ++c)
        StringGridGV->setColumnWidth(c, breiten[c]);
    // The sum of the widths above, 95 + 390 = 485, plus the frame on both sides. Both scroll bars
    // are off, so a wider column would be cut off; change this sum together with the widths.
    StringGridGV->setFixedWidth(95 + 3 * 130 + 2 * StringGridGV->frameWidth());
    oben->addWidget(StringGridGV, 0, Qt::AlignTop);
    oben->addSpacing(16);
    oben->addWidget(buildRanking(), 1, Qt::AlignTop);
    layout->addLayout(oben);

    Chart1 = new PerformanceChart(this);
    Chart1->setMinimumHeight(300);
    layout->addWidget(Chart1, 1);

    // The box and both buttons come from buildFiguren() and buildRanking(), and their pointers
    // have no value before that, so the connections stand last. activated() fires on a choice by
    // the user but not on setCurrentIndex(), so the selection made in TabSheetGVEnter() does not
    // calculate the year a second time.
    connect(ComboBoxGVjahr, &QComboBox::activated, this, &GVPage::ComboBoxGVjahrSelect);
    connect(BitBtnDivJahr, &QPushButton::clicked, this, &GVPage::BitBtnDivJahrClick);
    connect(BitBtnDivGesamt, &QPushButton::clicked, this, &GVPage::BitBtnDivGesamtClick);
}

// Builds the left column: the year box and, below it, the caption and value pairs. The value
// labels stay blank until jahrBerechnen() writes to them.
QWidget* GVPage::buildFiguren() {
    auto* spalte = new QWidget(this);
    auto* layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelGVjahr = new QLabel(QStringLiteral("Bitte das gewünschte Jahr auswählen:"), spalte);
    LabelGVjahr->setObjectName(QStringLiteral("LabelGVjahr"));
    ComboBoxGVjahr = new QComboBox(spalte);
    ComboBoxGVjahr->setObjectName(QStringLiteral("ComboBoxGVjahr"));
    ComboBoxGVjahr->setEditable(false);
    ComboBoxGVjahr->addItems(jahreAuswahl(Clock::today()));
    LabelGVjahr->setBuddy(ComboBoxGVjahr);
    auto* jahrZeile = new QHBoxLayout;
    jahrZeile->addWidget(LabelGVjahr);
    jahrZeile->addWidget(ComboBoxGVjahr);
    jahrZeile->addStretch();
    layout->addLayout(jahrZeile);

    GroupBoxGVgv = new QGroupBox(QStringLiteral("Gewinn/Verlust für: "), spalte);
    GroupBoxGVgv->setObjectName(QStringLiteral("GroupBoxGVgv"));
    GroupBoxGVgv->setMinimumWidth(330);
    auto* grid = new QGridLayout(GroupBoxGVgv);
    // Adds one row to the group box and returns its value label, which the caller keeps in a
    // member. An empty hint gives the caption no tooltip.
    const auto zeile = [this, grid](const QString& text, const char* name, const QString& hint, bool fett) {
        auto* caption = new QLabel(text, GroupBoxGVgv);
        auto* value = new QLabel(GroupBoxGVgv);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        caption->setBuddy(value);
        caption->setToolTip(hint);
        if (fett) {
            setBold(caption);
            setBold(value);
        }
        // An empty QGridLayout already reports one row, so the first pair lands in row 1 and the
        // eight pairs take rows 1 to 8. Each addWidget() in a new row raises the count for the
        // next call.
        const int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        return value;
    };
    LabelGVeinlage = zeile(QStringLiteral("Kapitaleinlage:"), "LabelGVeinlage",
                           QStringLiteral("Eingelegtes Kapital im gewählten Jahr"), true);
    LabelGVsteuern = zeile(QStringLiteral("Abgeführte Steuern:"), "LabelGVsteuern",
                           QStringLiteral("Steuern[OB} + Steuern[VK]"), false);
    LabelGVgebuehren = zeile(QStringLiteral("Gebühren:"), "LabelGVgebuehren",
                             QStringLiteral("Gebühren[OB] + Gebühren[VK]"), false);
    LabelGVgv =
        zeile(QStringLiteral("Gewinn/Verlust:"), "LabelGVgv", QStringLiteral("Gewinn/Verlust[OB]"), false);
    LabelGVdiv = zeile(QStringLiteral("Dividenden:"), "LabelGVdiv", {}, false);
    LabelGVzinsen = zeile(QStringLiteral("Zinsen:"), "LabelGVzinsen", {}, false);
    LabelGVgvgesamt = zeile(QStringLiteral("GV gesamt:"), "LabelGVgvgesamt", {}, true);
    LabelGVrendite = zeile(QStringLiteral("Rendite:"), "LabelGVrendite", {}, true);
    layout->addWidget(GroupBoxGVgv);
    layout->addStretch();
    return spalte;
}

// Builds the right column: a title with the two buttons over the ranking grid. The title has no
// text until rankingZeigen() sets it for the chosen scope.
QWidget* GVPage::buildRanking() {
    auto* bereich = new QWidget(this);
    auto* layout = new QVBoxLayout(bereich);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* kopf = new QHBoxLayout;
    LabelGVDivGrid = new QLabel(bereich);
    LabelGVDivGrid->setObjectName(QStringLiteral("LabelGVDivGrid"));
    setBold(LabelGVDivGrid);
    setzeTextfarbe(LabelGVDivGrid, kKastanie);
    kopf->addWidget(LabelGVDivGrid);
    kopf->addStretch();
    BitBtnDivJahr = new QPushButton(QStringLiteral("nach Jahr"), bereich);
    BitBtnDivJahr->setObjectName(QStringLiteral("BitBtnDivJahr"));
    BitBtnDivGesamt = new QPushButton(QStringLiteral("gesamt"), bereich);
    BitBtnDivGesamt->setObjectName(QStringLiteral("BitBtnDivGesamt"));
    kopf->addWidget(BitBtnDivJahr);
    kopf->addWidget(BitBtnDivGesamt);
    layout->addLayout(kopf);

    m_ranking = new GVDividendenModel;
    StringGridGVDividenden =
        new Grid(QStringLiteral("StringGridGVDividenden"), m_ranking, kMaxHeightRanking, bereich);
    StringGridGVDividenden->setAccessibleName(QStringLiteral("Dividenden-Rangliste"));
    profitGridFarben(StringGridGVDividenden);
    StringGridGVDividenden->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns share the grid's width.
    QHeaderView* header = StringGridGVDividenden->horizontalHeader();
    header->setStretchLastSection(false);
    // Fixed bars the user from dragging the column, while widths set from code still apply, which
    // the fitting of columns relies on.
    header->setSectionResizeMode(GVD_Nr, QHeaderView::Fixed);
    // Takes up whatever width the three fixed columns leave. The horizontal scroll bar is off, so
    // this column absorbs a change in the grid's width.
    header->setSectionResizeMode(GVD_Wertpapier, QHeaderView::Stretch);
    // Fitted to a sample of rows whenever the ranking changes (rankingZeigen):
    // fitting to every row of a large book cost a quarter of the page's entry.
    header->setSectionResizeMode(GVD_ISIN, QHeaderView::Fixed);
    header->setSectionResizeMode(GVD_Betrag, QHeaderView::Fixed);
    StringGridGVDividenden->fitColumnToContents(GVD_ISIN);
    StringGridGVDividenden->fitColumnToContents(GVD_Betrag);
    StringGridGVDividenden->setColumnWidth(GVD_Nr, 30);
    StringGridGVDividenden->applyHeight(Appearance::instance().gridFactor());
    layout->addWidget(StringGridGVDividenden);
    return bereich;
}

// With no item selected currentText() is empty, and the year stands in the placeholder where
// TabSheetGVEnter() put it. Text that is not a number gives 0.
int GVPage::jahr() const {
    const QString text = ComboBoxGVjahr->currentIndex() >= 0 ? ComboBoxGVjahr->currentText()
                                                             : ComboBoxGVjahr->placeholderText();
    return text.toInt();
}

void GVPage::TabSheetGVEnter() {
    // betreten() has cleared the flag before it gets here, but a direct call of this slot has not.
    // It is cleared before the connection check, so it also goes when there is nothing to read.
    gelesen();
    if (!m_session.connected())
        return;
    // Read once and used for the year, the history and the chart, so all of them refer to the same
    // day even around midnight.
    const QDate heute = Clock::today();
    // From 2031 on the list grows with the years.
    const QStringList jahre = jahreAuswahl(heute);
    // Only the lengths are compared; a list of equal length keeps its items. Clearing loses the
    // selection, which is set again below in either case.
    if (ComboBoxGVjahr->count() != jahre.size()) {
        ComboBoxGVjahr->clear();
        ComboBoxGVjahr->addItems(jahre);
    }
    // The current year, shown even where the list does not hold it.
    const QString aktuell = QStringLiteral("%1").arg(heute.year(), 4, 10, QLatin1Char('0'));
    // findText() gives -1 for a missing year, which leaves the box without a selection. If 2031
    // were missing, the next line would put "2031" in the placeholder and jahr() would return 2031
    // from there. The placeholder depends on the new index, so the order of the two lines matters.
    ComboBoxGVjahr->setCurrentIndex(ComboBoxGVjahr->findText(aktuell));
    ComboBoxGVjahr->setPlaceholderText(ComboBoxGVjahr->currentIndex() < 0 ? aktuell : QString());
    StringGridGV->setFocus();
    // The history is updated before its points are read, so the chart includes the update. A step
    // that throws leaves the later ones undone.
    guarded(this, [&] {
        jahrBerechnen();
        performanceAktualisieren(m_session.db(), heute);
        Chart1->zeigen(chartPunkte(m_session.db(), heute));
        rankingZeigen(jahr());
    });
}

// Runs on a choice in the box, so an item is selected and the placeholder is no longer needed. The
// ranking goes back to the chosen year even if the overall one was on show.
void GVPage::ComboBoxGVjahrSelect() {
    if (!m_session.connected())
        return;
    ComboBoxGVjahr->setPlaceholderText(QString());
    guarded(this, [&] {
        jahrBerechnen();
        rankingZeigen(jahr());
    });
    StringGridGV->setFocus();
}

void GVPage::BitBtnDivJahrClick() {
    if (m_session.connected())
        guarded(this, [&] { rankingZeigen(jahr()); });
}

// The empty optional stands for no restriction to a year, so the selection in the box plays no
// part here.
void GVPage::BitBtnDivGesamtClick() {
    if (m_session.connected())
        guarded(this, [&] { rankingZeigen(std::nullopt); });
}

// Fills the figures and the month table for the year in the box. It reads the database twice
// without a check of its own, so callers must be connected and wrap it in guarded().
void GVPage::jahrBerechnen() {
    const int j = jahr();
    GroupBoxGVgv->setTitle(QStringLiteral("Gewinn/Verlust für: ") + QString::number(j));
    const Jahreszahlen z = jahresergebnis(m_session.db(), j);
    LabelGVeinlage->setText(formatEuro(z.kapital));
    LabelGVsteuern->setText(formatEuro(z.steuern));
    LabelGVgebuehren->setText(formatEuro(z.gebuehren));
    LabelGVgv->setText(formatEuro(z.gewinnVerlust));
    LabelGVdiv->setText(formatEuro(z.dividenden));
    LabelGVzinsen->setText(formatEuro(z.zinsen));
    LabelGVgvgesamt->setText(formatEuro(z.gesamt));
    setzeTextfarbe(LabelGVgvgesamt, vorzeichenfarbe(z.gesamt));
    // The rate is an optional fraction: 0.125 is shown as 12.5 percent, while the colour follows
    // the sign of the fraction itself. Without a rate both text and colour are set too, or the
    // label would keep those of the year shown before.
    if (z.rendite) {
        LabelGVrendite->setText(formatPercentGrouped(*z.rendite * 100));
        setzeTextfarbe(LabelGVrendite, vorzeichenfarbe(*z.rendite));
    } else {
        LabelGVrendite->setText(QStringLiteral("0,00 %"));
        setzeTextfarbe(LabelGVrendite, kGewinnGruen);
    }
    m_monate->setMonate(monatstabelle(m_session.db(), j));
    // Comes after the new months are in the model, so that the height is worked out for the rows
    // now shown.
    StringGridGV->applyHeight(Appearance::instance().gridFactor());
}

// The parameter hides the method jahr() in here, so the box is not consulted; callers decide
// between a year and std::nullopt. Title and rows get the same value and cannot disagree. Like
// jahrBerechnen() it needs a connection and guarded() around it.
void GVPage::rankingZeigen(std::optional<int> jahr) {
    LabelGVDivGrid->setText(rankingTitel(jahr));
    m_ranking->setRanking(dividendenRanking(m_session.db(), jahr));
    // Widths and height depend on the rows, so they follow setRanking().
    StringGridGVDividenden->fitColumnToContents(GVD_ISIN);
    StringGridGVDividenden->fitColumnToContents(GVD_Betrag);
    StringGridGVDividenden->applyHeight(Appearance::instance().gridFactor());
}

} // namespace ww
