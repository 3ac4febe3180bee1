// Inputs on which the fuzz targets in fuzz/ once failed, kept under
// fixtures/fuzz/<target>/ and fed through the same functions, so that each
// fault stays fixed.
#include "csv/CsvText.h"
#include "UndoLauf.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace ww;

namespace {

QList<std::pair<QString, QByteArray>> dateien(const QDir& dir) {
    QList<std::pair<QString, QByteArray>> inhalte;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            inhalte.append({name, f.readAll()});
    }
    return inhalte;
}

QList<QByteArray> funde(const QString& target) {
    QList<QByteArray> inhalte;
    for (const auto& [name, inhalt] : dateien(QDir(QStringLiteral(WW_FIXTURES "/fuzz/") + target)))
        inhalte << inhalt;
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

    // The undo target's finds (a crafted history entry crashed SQLite's apply
    // or reached the book's version row), and its seeds, the real records:
    // every promise of the run holds.
    void undoLauf_data() {
        QTest::addColumn<QByteArray>("eingabe");
        const auto finde = dateien(QDir(QStringLiteral(WW_FIXTURES "/fuzz/undo")));
        const auto saaten = dateien(QDir(QStringLiteral(WW_FUZZ_SAATEN "/undo")));
        QVERIFY(finde.size() >= 3);
        QVERIFY(saaten.size() >= 20);
        for (const auto& [name, inhalt] : finde + saaten)
            QTest::newRow(qPrintable(name)) << inhalt;
    }
    void undoLauf() {
        QFETCH(QByteArray, eingabe);
        const QString gebrochen =
            fuzz::undoLauf(reinterpret_cast<const uint8_t*>(eingabe.constData()), size_t(eingabe.size()));
        QVERIFY2(gebrochen.isEmpty(), qPrintable(gebrochen));
    }
};

QTEST_GUILESS_MAIN(FuzzFunde)
#include "tst_fuzzfunde.moc"
