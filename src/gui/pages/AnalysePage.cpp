#include "pages/AnalysePage.h"

#include "analyse/Verteilung.h"
#include "app/Session.h"
#include "Guard.h"
#include "widgets/Appearance.h"
#include "widgets/DonutChart.h"
#include "widgets/WertverlaufChart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ww {

AnalysePage::AnalysePage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildVerteilung(), 1);
    layout->addWidget(buildVerlauf(), 1);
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
    ComboBoxAnalyseZeitraum->setCurrentIndex(3);
    label->setBuddy(ComboBoxAnalyseZeitraum);
    kopf->addWidget(label);
    kopf->addWidget(ComboBoxAnalyseZeitraum);
    kopf->addStretch();
    spalte->addLayout(kopf);
    ChartAnalyseWertverlauf = new WertverlaufChart(w);
    ChartAnalyseWertverlauf->setObjectName(QStringLiteral("ChartAnalyseWertverlauf"));
    spalte->addWidget(ChartAnalyseWertverlauf, 1);
    return w;
}

void AnalysePage::TabSheetAnalyseEnter() {
    if (!m_session.connected())
        return;
    guarded(this, [&] {
        const Verteilung v = depotVerteilung(m_session.db());
        const Appearance& a = Appearance::instance();
        ChartAnalyseTyp->zeigen(v.nachTyp, [&a](const QString& typ) { return a.typeColour(typ); });
        ChartAnalyseBroker->zeigen(v.nachBroker);
        ChartAnalysePositionen->zeigen(v.groesstePositionen);
    });
}

} // namespace ww
