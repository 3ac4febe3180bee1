/*
 * Builds the page once in the constructor and fills it anew on every visit. TabSheetAnalyseEnter
 * reads all figures into m_daten in one go, and the charts, labels, tables and the grid are drawn
 * from that copy, so another chart range needs no database. Working out past values runs as a
 * separate job: BitBtnWertverlaufClick starts it, its signals drive a progress dialog, and
 * wertverlaufFertig clears up, reports and reads the page again. m_wertverlauf is set for as long
 * as a job runs and bars a second one.
 */
#include "pages/AnalysePage.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "Guard.h"
#include "historie/Wertverlauf.h"
#include "historie/WertverlaufAuftrag.h"
#include "models/AnalyseModel.h"
#include "Prompts.h"
#include "rendite/RenditeZeitraum.h"
#include "widgets/Appearance.h"
#include "widgets/DonutChart.h"
#include "widgets/Grid.h"
#include "widgets/VerlaufChart.h"
#include "widgets/Vorzeichenfarbe.h"

#include <memory>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace ww {

namespace {

// The positions grid shows about a dozen rows and scrolls beyond.
const int kGridHoehe = 261;

// A return as a label shows it (its text with the period): green from zero
// up, red below, black when it cannot be computed.
void renditeSetzen(QLabel* label, const Rendite& r, const QString& text) {
    label->setText(text);
    // Black is set explicitly because the label is reused: a green or red from the previous
    // reading would otherwise stay on it.
    setzeTextfarbe(label, r.berechenbar ? vorzeichenfarbe(r.wert) : QColor(Qt::black));
}

// The text travels beside the return because the callers word it differently, renditeText for
// years and zinsfussText for brokers.
struct TabellenZeile {
    QString name;
    Rendite rendite;
    QString text;
};

// One row per name: the name and its return, coloured as on the labels.
void tabelleFuellen(QTableWidget* t, const std::vector<TabellenZeile>& zeilen,
                    Qt::Alignment namensAusrichtung) {
    // The rows must exist before setItem can place anything in them; a shorter list than last time
    // also drops the surplus rows here.
    t->setRowCount(int(zeilen.size()));
    for (int row = 0; row < int(zeilen.size()); ++row) {
        const auto& [name, r, text] = zeilen[std::size_t(row)];
        auto* n = new QTableWidgetItem(name);
        n->setTextAlignment(namensAusrichtung);
        auto* w = new QTableWidgetItem(text);
        w->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The items are new on each fill, so one that cannot be computed simply keeps the default
        // colour.
        if (r.berechenbar)
            w->setForeground(vorzeichenfarbe(r.wert));
        // The table takes ownership of the items and deletes those they replace.
        t->setItem(row, 0, n);
        t->setItem(row, 1, w);
    }
}

} // namespace

// Only lays out the empty widgets; no data is read before TabSheetAnalyseEnter. The build methods
// set the widget pointers, which have no initial value in the class, so all three must run before
// anything uses the page. The two upper rows share spare height equally, and in the middle one the
// chart gets three parts of the width to one for the returns.
AnalysePage::AnalysePage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildVerteilung(), 1);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(buildVerlauf(), 3);
    mitte->addWidget(buildRendite(), 1);
    layout->addLayout(mitte, 1);
    m_model = new AnalyseModel(this);
    StringGridAnalyse = new Grid(QStringLiteral("StringGridAnalyse"), m_model, kGridHoehe, this);
    StringGridAnalyse->setAccessibleName(QStringLiteral("Renditen der Positionen"));
    connect(StringGridAnalyse, &Grid::headerClicked, StringGridAnalyse, &Grid::sortInGrid);
    layout->addWidget(StringGridAnalyse);
}

QWidget* AnalysePage::buildVerteilung() {
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    const auto donut = [&](const char* name, const QString& titel) {
        auto* c = new DonutChart(titel, w);
        c->setObjectName(QString::fromLatin1(name));
        row->addWidget(c, 1);
        return c;
    };
    ChartAnalyseTyp = donut("ChartAnalyseTyp", QStringLiteral("Nach Wertpapiertyp"));
    ChartAnalyseBroker = donut("ChartAnalyseBroker", QStringLiteral("Nach Broker"));
    ChartAnalysePositionen = donut("ChartAnalysePositionen", QStringLiteral("Größte Positionen"));
    return w;
}

QWidget* AnalysePage::buildVerlauf() {
    auto* w = new QWidget(this);
    auto* spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* kopf = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Zeitraum:"), w);
    ComboBoxAnalyseZeitraum = new QComboBox(w);
    ComboBoxAnalyseZeitraum->setObjectName(QStringLiteral("ComboBoxAnalyseZeitraum"));
    ComboBoxAnalyseZeitraum->addItems({QStringLiteral("1 Jahr"), QStringLiteral("3 Jahre"),
                                       QStringLiteral("5 Jahre"), QStringLiteral("Gesamt")});
    // Starts on "Gesamt". The order of the entries is tied to kJahre in verlaufZeigen: indexes 0
    // to 2 pick a number of years there, and 3 lies beyond it and means no limit.
    ComboBoxAnalyseZeitraum->setCurrentIndex(3);
    label->setBuddy(ComboBoxAnalyseZeitraum);
    // activated fires only on a choice by the user, so setting the index in code does not redraw
    // the chart.
    connect(ComboBoxAnalyseZeitraum, &QComboBox::activated, this,
            &AnalysePage::ComboBoxAnalyseZeitraumSelect);
    BitBtnWertverlauf = new QPushButton(QStringLiteral("Wertverlauf nachrechnen"), w);
    BitBtnWertverlauf->setObjectName(QStringLiteral("BitBtnWertverlauf"));
    BitBtnWertverlauf->setToolTip(
        QStringLiteral("Rechnet den Depotwert der vergangenen Tage aus Orders, Buchungen und gespeicherten "
                       "Kursen nach. Tage, an denen das Depot bewertet wurde, bleiben unverändert."));
    connect(BitBtnWertverlauf, &QPushButton::clicked, this, &AnalysePage::BitBtnWertverlaufClick);
    kopf->addWidget(label);
    kopf->addWidget(ComboBoxAnalyseZeitraum);
    kopf->addStretch();
    kopf->addWidget(BitBtnWertverlauf);
    spalte->addLayout(kopf);
    // The two series names fix the order of the values in each point that verlaufZeigen passes.
    ChartAnalyseWertverlauf = new VerlaufChart(
        QStringLiteral("Depotwert und eingezahltes Kapital"),
        {QStringLiteral("Depotwert (Marktwert + Cash)"), QStringLiteral("Eingezahltes Kapital")}, true, w);
    ChartAnalyseWertverlauf->setObjectName(QStringLiteral("ChartAnalyseWertverlauf"));
    spalte->addWidget(ChartAnalyseWertverlauf, 1);
    return w;
}

QWidget* AnalysePage::buildRendite() {
    GroupBoxAnalyseRendite = new QGroupBox(QStringLiteral("Rendite des Depots"), this);
    GroupBoxAnalyseRendite->setObjectName(QStringLiteral("GroupBoxAnalyseRendite"));
    auto* spalte = new QVBoxLayout(GroupBoxAnalyseRendite);
    auto* form = new QFormLayout;
    // Adds a row of caption and value and returns only the value label, which renditeZeigen fills
    // later; the caption carries the explanation as its tooltip.
    const auto zeile = [&](const char* name, const QString& text, const QString& hinweis) {
        auto* wert = new QLabel(GroupBoxAnalyseRendite);
        wert->setObjectName(QString::fromLatin1(name));
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* label = new QLabel(text, GroupBoxAnalyseRendite);
        label->setToolTip(hinweis);
        label->setBuddy(wert);
        form->addRow(label, wert);
        return wert;
    };
    LabelAnalyseIzf = zeile("LabelAnalyseIzf", QStringLiteral("IZF:"),
                            QStringLiteral("Interner Zinsfuß: die Rendite des eingezahlten Geldes, mit "
                                           "Einzahlungen und Auszahlungen zu ihrem Datum, seit der ersten "
                                           "Einzahlung; ab einem Jahr auch auf ein Jahr gerechnet (p. a.)"));
    LabelAnalyseTtwror = zeile("LabelAnalyseTtwror", QStringLiteral("TTWROR:"),
                               QStringLiteral("Zeitgewichtete Rendite über die aufgezeichneten Tage, "
                                              "unabhängig von Zeitpunkt und Höhe der Einzahlungen; ab einem "
                                              "Jahr auch auf ein Jahr gerechnet (p. a.)"));
    LabelAnalyseZeitraum = zeile("LabelAnalyseZeitraum", QStringLiteral("Zeitraum:"), QString());
    spalte->addLayout(form);
    // The time-weighted return of each year and the IZF of each broker, one tab each.
    auto* tabs = new QTabWidget(GroupBoxAnalyseRendite);
    tabs->setObjectName(QStringLiteral("TabsAnalyseRendite"));
    // A read-only table of two columns that starts without rows; tabelleFuellen sets their number.
    const auto tabelle = [&](const char* name, const QString& zugang, const QStringList& titel) {
        auto* t = new QTableWidget(0, 2, tabs);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(zugang);
        t->setHorizontalHeaderLabels(titel);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        return t;
    };
    TableAnalyseJahre = tabelle("TableAnalyseJahre", QStringLiteral("TTWROR je Jahr"),
                                {QStringLiteral("Jahr"), QStringLiteral("TTWROR")});
    TableAnalyseBroker = tabelle("TableAnalyseBroker", QStringLiteral("IZF je Broker"),
                                 {QStringLiteral("Broker"), QStringLiteral("IZF")});
    tabs->addTab(TableAnalyseJahre, QStringLiteral("Je Jahr"));
    tabs->addTab(TableAnalyseBroker, QStringLiteral("Je Broker"));
    spalte->addWidget(tabs, 1);
    return GroupBoxAnalyseRendite;
}

void AnalysePage::TabSheetAnalyseEnter() {
    gelesen();
    // Without a connection there is no database to ask, so the page keeps what it shows.
    if (!m_session.connected())
        return;
    // If analyseLesen throws, the assignment is not reached and m_daten keeps the previous reading
    // whole instead of a mixture.
    guarded(this, [&] { m_daten = analyseLesen(m_session.db(), Clock::today()); });
    const Appearance& a = Appearance::instance();
    ChartAnalyseTyp->zeigen(m_daten.verteilung.nachTyp,
                            [&a](const QString& typ) { return a.typeColour(typ); });
    ChartAnalyseBroker->zeigen(m_daten.verteilung.nachBroker);
    ChartAnalysePositionen->zeigen(m_daten.verteilung.groesstePositionen);
    verlaufZeigen();
    renditeZeigen();
    m_model->setPositionen(m_daten.positionen);
    // Columns and height are fitted only after the new records are in the model.
    StringGridAnalyse->fitColumns();
    StringGridAnalyse->applyHeight(Appearance::instance().gridFactor());
    // A read-only book cannot take the recalculated values; BitBtnWertverlaufClick checks the same
    // condition again for itself.
    BitBtnWertverlauf->setEnabled(!m_session.db().readOnly());
}

void AnalysePage::ComboBoxAnalyseZeitraumSelect() {
    verlaufZeigen();
}

// Redraws the value chart from m_daten alone, for a new reading as well as for another range.
void AnalysePage::verlaufZeigen() {
    static const int kJahre[] = {1, 3, 5};
    const int i = ComboBoxAnalyseZeitraum->currentIndex();
    // Index 1 takes kJahre[1] and so starts three years before today; index 3 and the -1 of an
    // empty selection give an invalid date, which lets every point through. The starting day
    // itself is included.
    const QDate ab = i >= 0 && i < 3 ? Clock::today().addYears(-kJahre[i]) : QDate();
    // Each point holds market value plus cash first and the paid-in capital second, matching the
    // series names in buildVerlauf.
    QVector<VerlaufChart::Punkt> punkte;
    for (const DepotwertPunkt& p : m_daten.verlauf)
        if (!ab.isValid() || p.datum >= ab)
            punkte.append({p.datum, {p.marktwert + p.cash, p.einlage}});
    ChartAnalyseWertverlauf->zeigen(punkte);
}

void AnalysePage::renditeZeigen() {
    const TtwrorErgebnis& t = m_daten.ttwror;
    // The colour follows the return over the whole period, while the text is put together from the
    // complete result and the deposits.
    renditeSetzen(LabelAnalyseIzf, m_daten.depotZinsfuss.imZeitraum,
                  depotIzfText(m_daten.depotZinsfuss, m_daten.einzahlungen));
    renditeSetzen(LabelAnalyseTtwror, t.gesamt, depotTtwrorText(t));
    LabelAnalyseZeitraum->setText(t.datenVorhanden
                                      ? formatDate(t.von) + QStringLiteral(" – ") + formatDate(t.bis)
                                      : QStringLiteral("keine Daten"));
    // A calendar year's own return, never annualised.
    std::vector<TabellenZeile> jahre, broker;
    for (const TtwrorJahr& j : t.jahre)
        jahre.push_back({QString::number(j.jahr), j.rendite, renditeText(j.rendite)});
    // As with the depot's IZF, the colour comes from the return over the period and the text from
    // the whole result.
    for (const AnalyseDaten::BrokerIzf& b : m_daten.brokerIzf)
        broker.push_back({b.broker, b.zinsfuss.imZeitraum, zinsfussText(b.zinsfuss)});
    tabelleFuellen(TableAnalyseJahre, jahre, Qt::AlignCenter);
    tabelleFuellen(TableAnalyseBroker, broker, Qt::AlignLeft | Qt::AlignVCenter);
}

void AnalysePage::BitBtnWertverlaufClick() {
    // The connection is tested first because the next test already uses the database. A job under
    // way makes a further click do nothing.
    if (!m_session.connected() || m_session.db().readOnly() || m_wertverlauf)
        return;
    auto* auftrag = new WertverlaufAuftrag(this);
    auto* dialog = new QProgressDialog(QStringLiteral("Der Wertverlauf wird nachgerechnet …"),
                                       QStringLiteral("Abbrechen"), 0, 1000, this);
    dialog->setObjectName(QStringLiteral("ProgressDialogWertverlauf"));
    dialog->setWindowTitle(QStringLiteral("Wertverlauf"));
    dialog->setWindowModality(Qt::WindowModal);
    // Neither a full bar nor the end of the range may close or reset the dialog; wertverlaufFertig
    // hides it once the job has reported.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // The bar is set directly: the dialog's own setValue would process events
    // in a nested loop.
    auto* bar = new QProgressBar(dialog);
    // The dialog takes over the bar and drops its built-in one. The range has to be set again
    // afterwards, since a new QProgressBar runs from 0 to 100 and ignores values beyond that.
    dialog->setBar(bar);
    dialog->setRange(0, 1000);
    bar->setValue(0);
    // Closing the dialog in any way cancels; nothing of the run is kept then.
    connect(dialog, &QProgressDialog::canceled, auftrag, &WertverlaufAuftrag::abbrechen);
    connect(dialog, &QDialog::rejected, auftrag, &WertverlaufAuftrag::abbrechen);
    connect(auftrag, &WertverlaufAuftrag::fortschritt, bar, [bar](int fertig, int gesamt) {
        // Scales to thousandths: 250 of 730 gives 342. The product is formed in 64 bits because it
        // would overflow an int from about 2.1 million steps on; a total of 0 counts as finished
        // and avoids the division by zero.
        bar->setValue(gesamt > 0 ? int(qint64(fertig) * 1000 / gesamt) : 1000);
    });
    connect(auftrag, &WertverlaufAuftrag::fertig, this, &AnalysePage::wertverlaufFertig);
    // Set before the start, because wertverlaufFertig uses m_wertverlauf without testing it and
    // must find it however early the job reports.
    m_wertverlauf = auftrag;
    m_wertverlaufDialog = dialog;
    auftrag->starten(m_session.db());
    dialog->show();
}

void AnalysePage::wertverlaufFertig(const WertverlaufLauf& lauf) {
    // The job is the sender of the signal being handled, so it may not be deleted on the spot.
    // Clearing the pointer at once ends the run for wertverlaufLaeuft and allows a new one.
    m_wertverlauf->deleteLater();
    m_wertverlauf = nullptr;
    // The QPointer is null if the dialog has already been destroyed.
    if (m_wertverlaufDialog) {
        m_wertverlaufDialog->hide();
        m_wertverlaufDialog->deleteLater();
    }
    if (lauf.fehler) {
        // Throws the job's stored error inside guarded, so that it is handled the same way as an
        // error from a direct call. The page is then read again, as after a success.
        guarded(this, [&] { throw *lauf.fehler; });
        TabSheetAnalyseEnter();
        return;
    }
    const WertverlaufErgebnis& ergebnis = lauf.ergebnis;
    // Rows without a readable date are named, so that they can be mended.
    QStringList teile;
    // Empty messages are left out, so that the joined text has no stray blank lines; if both are
    // empty and nothing went wrong, no box appears.
    for (const QString& t : {wertverlaufMeldung(ergebnis), ausgelassenText(ergebnis.uebersprungen)})
        if (!t.isEmpty())
            teile << t;
    const QString text = teile.join(QStringLiteral("\r\n\r\n"));
    if (ergebnis.nichtsLesbar || ergebnis.geaendert)
        Prompts::error(this, QStringLiteral("Wertverlauf"), text);
    else if (!text.isEmpty())
        Prompts::info(this, QStringLiteral("Wertverlauf"), text);
    // Reads the page again after the message, so that the chart and returns include the new
    // values.
    TabSheetAnalyseEnter();
}

} // namespace ww
