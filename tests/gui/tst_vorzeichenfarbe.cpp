#include "widgets/DecimalEdit.h"
#include "widgets/Vorzeichenfarbe.h"

#include <cmath>
#include <limits>
#include <QLabel>
#include <QTest>

using namespace ww;

namespace {

// Written out here, not taken from the header, so a changed constant shows.
const QColor kGruen(0x00, 0x80, 0x00);
const QColor kRot(0xFF, 0x00, 0x00);
const QColor kSchwarz(Qt::black);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Variante { NachWert, NachGezeigtem, CentMitNull, NurVerlust };

QColor farbe(Variante v, double wert, int dezimalen) {
    switch (v) {
    case NachWert:
        return vorzeichenfarbe(wert);
    case NachGezeigtem:
        return gezeigteVorzeichenfarbe(wert, dezimalen);
    case CentMitNull:
        return centfarbeMitNull(wert);
    case NurVerlust:
        return verlustfarbe(wert);
    }
    return {};
}

} // namespace

// The sign colours of every page, grid and dialog: each variant's answer at the
// edges where the variants part (zero, a fraction of a cent, the rounding tie, NaN).
class TestVorzeichenfarbe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jeVariante_data();
    void jeVariante();
    void textfarbeTrifftFeldUndLabel();
};

void TestVorzeichenfarbe::jeVariante_data() {
    QTest::addColumn<int>("variante");
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("dezimalen");
    QTest::addColumn<QColor>("erwartet");
    const struct {
        const char* name;
        Variante v;
        double wert;
        int dezimalen;
        QColor erwartet;
    } faelle[] = {
        // By the value itself: only the sign counts, zero is a gain.
        {"wert 0", NachWert, 0.0, 2, kGruen},
        {"wert -0.0", NachWert, -0.0, 2, kGruen},
        {"wert -0.004", NachWert, -0.004, 2, kRot},
        {"wert 0.004", NachWert, 0.004, 2, kGruen},
        {"wert -0.005", NachWert, -0.005, 2, kRot},
        {"wert 0.005", NachWert, 0.005, 2, kGruen},
        {"wert -12.5", NachWert, -12.5, 2, kRot},
        {"wert 12.5", NachWert, 12.5, 2, kGruen},
        {"wert NaN", NachWert, kNaN, 2, kRot},
        // By the shown text: a minus that rounds away is no loss.
        {"gezeigt 0", NachGezeigtem, 0.0, 2, kGruen},
        {"gezeigt -0.004", NachGezeigtem, -0.004, 2, kGruen},
        {"gezeigt 0.004", NachGezeigtem, 0.004, 2, kGruen},
        {"gezeigt -0.005", NachGezeigtem, -0.005, 2, kRot},
        {"gezeigt 0.005", NachGezeigtem, 0.005, 2, kGruen},
        {"gezeigt -12.5", NachGezeigtem, -12.5, 2, kRot},
        {"gezeigt 12.5", NachGezeigtem, 12.5, 2, kGruen},
        {"gezeigt NaN", NachGezeigtem, kNaN, 2, kGruen},
        {"gezeigt -0.004 vier Stellen", NachGezeigtem, -0.004, 4, kRot},
        {"gezeigt -0.00004 vier Stellen", NachGezeigtem, -0.00004, 4, kGruen},
        {"gezeigt -0.4 null Stellen", NachGezeigtem, -0.4, 0, kGruen},
        // By the cent shown, zero black.
        {"cent 0", CentMitNull, 0.0, 2, kSchwarz},
        {"cent -0.004", CentMitNull, -0.004, 2, kSchwarz},
        {"cent 0.004", CentMitNull, 0.004, 2, kSchwarz},
        {"cent -0.005", CentMitNull, -0.005, 2, kRot},
        {"cent 0.005", CentMitNull, 0.005, 2, kGruen},
        {"cent -12.5", CentMitNull, -12.5, 2, kRot},
        {"cent 12.5", CentMitNull, 12.5, 2, kGruen},
        {"cent NaN", CentMitNull, kNaN, 2, kSchwarz},
        // Only a loss marked.
        {"verlust 0", NurVerlust, 0.0, 2, kSchwarz},
        {"verlust -0.004", NurVerlust, -0.004, 2, kRot},
        {"verlust 0.004", NurVerlust, 0.004, 2, kSchwarz},
        {"verlust -12.5", NurVerlust, -12.5, 2, kRot},
        {"verlust 12.5", NurVerlust, 12.5, 2, kSchwarz},
        {"verlust NaN", NurVerlust, kNaN, 2, kSchwarz},
    };
    for (const auto& f : faelle)
        QTest::newRow(f.name) << int(f.v) << f.wert << f.dezimalen << f.erwartet;
}

void TestVorzeichenfarbe::jeVariante() {
    QFETCH(int, variante);
    QFETCH(double, wert);
    QFETCH(int, dezimalen);
    QFETCH(QColor, erwartet);
    QCOMPARE(farbe(Variante(variante), wert, dezimalen), erwartet);
}

// One helper colours a label's text and a field's text alike, in every state.
void TestVorzeichenfarbe::textfarbeTrifftFeldUndLabel() {
    QLabel label;
    DecimalEdit feld(QStringLiteral("Feld"), 2);
    setzeTextfarbe(&label, kRot);
    setzeTextfarbe(&feld, kRot);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(label.palette().color(g, QPalette::WindowText), kRot);
        QCOMPARE(feld.palette().color(g, QPalette::Text), kRot);
    }
    QCOMPARE(textfarbe(&feld), kRot);
}

QTEST_MAIN(TestVorzeichenfarbe)
#include "tst_vorzeichenfarbe.moc"
