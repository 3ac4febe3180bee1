/*
 * Shows one depot valuation as formatted text. The constructor builds the labels once, and show
 * writes the fields of a DepotUebersicht into them; nothing is calculated here and the valuation
 * is not kept. The amounts are therefore blank before the first call and stay unchanged until the
 * next one. Pairs of caption and amount come from value, while the gain and loss figures in the
 * inner box stand without a caption.
 */
#include "pages/DepotSummary.h"

#include "common/Formats.h"
#include "depot/Valuation.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ww {

namespace {

// Bold as well, so the style sheet carries both.
void fettNachVorzeichen(QLabel* label, double wert) {
    // Setting a style sheet replaces the label's previous one, so no old colour is left when an
    // amount changes its sign. name() gives the colour as #rrggbb; pure red yields "color:
    // #ff0000; font-weight: bold;".
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(vorzeichenfarbe(wert).name()));
}

} // namespace

// Puts a caption into column 0 and an empty amount into column 1 of the given row, and returns the
// amount for show to fill. Both labels start as children of this panel; a grid that already
// belongs to a group box moves them into that box.
QLabel* DepotSummary::value(const char* name, const QString& caption, QGridLayout* grid, int row) {
    // A label with a buddy reads "&" as a mnemonic mark.
    auto* label = new QLabel(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
    auto* v = new QLabel(this);
    v->setObjectName(QString::fromLatin1(name));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user mark an amount and copy it.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The buddy ties the caption to its amount, which also gives assistive tools a name for a
    // label that holds nothing but a number.
    label->setBuddy(v);
    grid->addWidget(label, row, 0);
    grid->addWidget(v, row, 1);
    return v;
}

DepotSummary::DepotSummary(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelDatumAktuell = new QLabel(this);
    LabelDatumAktuell->setObjectName(QStringLiteral("LabelDatumAktuell"));
    LabelDatumAktuell->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(LabelDatumAktuell);

    auto* uebersicht = new QGroupBox(QStringLiteral("Depotübersicht"), this);
    auto* g1 = new QGridLayout(uebersicht);
    // r++ hands out the rows in the order of the calls, so a line inserted between two others
    // moves the later ones down by itself.
    int r = 0;
    LabelDepotEinlage = value("LabelDepotEinlage", QStringLiteral("Kapitaleinlage:"), g1, r++);
    LabelDepotSteuern = value("LabelDepotSteuern", QStringLiteral("Abgeführte Steuern:"), g1, r++);
    LabelDepotGebuehren = value("LabelDepotGebuehren", QStringLiteral("Gebühren:"), g1, r++);
    LabelDepotZinsen = value("LabelDepotZinsen", QStringLiteral("Zinsen:"), g1, r++);
    LabelDepotInvest = value("LabelDepotInvest", QStringLiteral("Investiertes Kapital:"), g1, r++);
    LabelDepotGV = value("LabelDepotGV", QStringLiteral("Gewinn/Verlust:"), g1, r++);
    LabelDepotDiv = value("LabelDepotDiv", QStringLiteral("Dividenden:"), g1, r++);
    LabelDepotGVgesamt = value("LabelDepotGVgesamt", QStringLiteral("GV gesamt:"), g1, r++);
    LabelDepotRendite = value("LabelDepotRendite", QStringLiteral("Rendite:"), g1, r++);
    LabelDepotCash = value("LabelDepotCash", QStringLiteral("Kontenstand (Cash):"), g1, r++);
    layout->addWidget(uebersicht);

    auto* aktiv = new QGroupBox(QStringLiteral("Aktives Depot"), this);
    auto* g2 = new QGridLayout(aktiv);
    // The second box has its own grid, so counting starts again at 0.
    r = 0;
    LabelDepotInvestAktiv = value("LabelDepotInvestAktiv", QStringLiteral("Investiertes Kapital:"), g2, r++);
    LabelDepotMarktwertAktiv = value("LabelDepotMarktwertAktiv", QStringLiteral("Marktwert:"), g2, r++);
    LabelDepotCashquoteAktiv = value("LabelDepotCashquoteAktiv", QStringLiteral("Cashquote:"), g2, r++);
    // The "&" in this caption is doubled by value to "Depot && Konten:", which the label then
    // shows as a single one.
    LabelDepotUndKonto = value("LabelDepotUndKonto", QStringLiteral("Depot & Konten:"), g2, r++);
    auto* gv = new QGroupBox(QStringLiteral("Gewinn/Verlust"), aktiv);
    auto* gvLayout = new QVBoxLayout(gv);
    LabelDepotGVaktiv = new QLabel(gv);
    LabelDepotGVaktiv->setObjectName(QStringLiteral("LabelDepotGVaktiv"));
    LabelDepotGVPaktiv = new QLabel(gv);
    LabelDepotGVPaktiv->setObjectName(QStringLiteral("LabelDepotGVPaktiv"));
    // These two stand centred below each other under the box title and do not go through value, so
    // they have neither caption nor buddy.
    for (QLabel* l : {LabelDepotGVaktiv, LabelDepotGVPaktiv}) {
        l->setAlignment(Qt::AlignCenter);
        gvLayout->addWidget(l);
    }
    // The four rows above used 0 to 3, so the box lands in row 4 and spans both columns.
    g2->addWidget(gv, r++, 0, 1, 2);
    layout->addWidget(aktiv);

    // A grid of its own outside both boxes, with a single row.
    auto* pos = new QGridLayout;
    LabelPos = value("LabelPos", QStringLiteral("Positionsanzahl:"), pos, 0);
    layout->addLayout(pos);
}

// Hides QWidget::show() for callers that hold a DepotSummary, so the widget itself is shown with
// setVisible. Each call overwrites every amount, the colours and the spoken names, so nothing of
// an earlier valuation remains.
void DepotSummary::show(const DepotUebersicht& u) {
    LabelDatumAktuell->setText(u.datumZeile);
    LabelDepotEinlage->setText(betragText(u.kapitaleinlage));
    LabelDepotSteuern->setText(betragText(u.steuern));
    LabelDepotGebuehren->setText(betragText(u.gebuehren));
    LabelDepotZinsen->setText(betragText(u.zinsen));
    LabelDepotInvest->setText(betragText(u.investiert));
    LabelDepotGV->setText(betragText(u.gewinnVerlust));
    LabelDepotDiv->setText(betragText(u.dividenden));
    LabelDepotGVgesamt->setText(betragText(u.gvGesamt));
    // The colour follows the number and not the formatted text, so it does not depend on how the
    // amount is written.
    fettNachVorzeichen(LabelDepotGVgesamt, u.gvGesamt);
    LabelDepotRendite->setText(formatPercentGrouped(u.rendite));
    fettNachVorzeichen(LabelDepotRendite, u.rendite);
    LabelDepotCash->setText(betragText(u.kontenstand));
    LabelDepotInvestAktiv->setText(betragText(u.investiertAktiv));
    LabelDepotMarktwertAktiv->setText(betragText(u.marktwert));
    LabelDepotCashquoteAktiv->setText(formatPercentGrouped(u.cashquote));
    LabelDepotUndKonto->setText(formatEuro(u.depotUndKonten));
    LabelDepotGVaktiv->setText(betragText(u.gvAktiv));
    fettNachVorzeichen(LabelDepotGVaktiv, u.gvAktiv);
    LabelDepotGVPaktiv->setText(formatPercentGrouped(u.gvpAktiv));
    fettNachVorzeichen(LabelDepotGVPaktiv, u.gvpAktiv);
    // No caption stands beside these two, only the panel's title above: a
    // screen reader announces that title with each amount, in one line.
    LabelDepotGVaktiv->setAccessibleName(QStringLiteral("Gewinn/Verlust in Euro: ") +
                                         LabelDepotGVaktiv->text());
    // Read back from the label, so this has to come after setText; placed earlier, it would
    // announce the previous percentage.
    LabelDepotGVPaktiv->setAccessibleName(QStringLiteral("Gewinn/Verlust in Prozent: ") +
                                          LabelDepotGVPaktiv->text());
    // A plain count without grouping: 1200 positions read "1200".
    LabelPos->setText(QString::number(u.positionen));
}

} // namespace ww
