// Inputs on which the fuzz targets in fuzz/ once failed, kept under
// fixtures/fuzz/<target>/ and fed through the same functions, so that each
// fault stays fixed.
#include "csv/CsvText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace ww;

namespace {

QList<QByteArray> funde(const QString& target) {
    QList<QByteArray> inhalte;
    const QDir dir(QStringLiteral(WW_FIXTURES "/fuzz/") + target);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            inhalte << f.readAll();
    }
    return inhalte;
}

} // namespace

class FuzzFunde : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The csvtext target reads its last eight bytes as a double: every finite
    // value the export writes must be read back exactly by the import.
    void zahlZurueckgelesen_data() {
        QTest::addColumn<double>("wert");
        const QList<QByteArray> inhalte = funde(QStringLiteral("csvtext"));
        QVERIFY(!inhalte.isEmpty());
        for (qsizetype i = 0; i < inhalte.size(); ++i) {
            const QByteArray& inhalt = inhalte[i];
            QVERIFY(inhalt.size() >= qsizetype(sizeof(double)));
            double x;
            std::memcpy(&x, inhalt.constData() + inhalt.size() - sizeof x, sizeof x);
            QTest::addRow("csvtext %lld (%g)", qlonglong(i), x) << x;
        }
        QTest::newRow("kleinste subnormale Zahl") << -std::numeric_limits<double>::denorm_min();
        QTest::newRow("kleinste normale Zahl") << std::numeric_limits<double>::min();
        QTest::newRow("1e300, 301 Stellen") << 1e300;
        QTest::newRow("größte Zahl") << std::numeric_limits<double>::max();
    }
    void zahlZurueckgelesen() {
        QFETCH(double, wert);
        QVERIFY(std::isfinite(wert));
        bool ok = false;
        const double zurueck = csvZahlLesen(csvZahl(wert), 0, &ok);
        QVERIFY(ok);
        QCOMPARE(zurueck, wert);
    }
};

QTEST_GUILESS_MAIN(FuzzFunde)
#include "tst_fuzzfunde.moc"
