#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The folders of src/core form layers: no folder reaches itself through the
// includes of its files, so each can be read, tested and changed from the
// ones below it.
class TestKernModule final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void includesOhneKreis();
};

namespace {

using Graph = QMap<QString, QSet<QString>>;

Graph includeGraph(const QString& kern) {
    Graph g;
    const QStringList module = QDir(kern).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"(\w+)/)"),
                                            QRegularExpression::MultilineOption);
    for (const QString& modul : module) {
        g[modul];
        QDirIterator it(kern + QLatin1Char('/') + modul, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const QString ziel = m.next().captured(1);
                if (ziel != modul && module.contains(ziel))
                    g[modul].insert(ziel);
            }
        }
    }
    return g;
}

// The first circle found, as "a -> b -> a", or empty.
QString kreis(const Graph& g) {
    QMap<QString, int> zustand; // 0 unseen, 1 on the path, 2 done
    QStringList pfad;
    std::function<QString(const QString&)> besuche = [&](const QString& m) -> QString {
        zustand[m] = 1;
        pfad << m;
        for (const QString& n : g.value(m)) {
            if (zustand.value(n) == 1)
                return (pfad.mid(pfad.indexOf(n)) << n).join(QStringLiteral(" -> "));
            if (zustand.value(n) == 0)
                if (const QString k = besuche(n); !k.isEmpty())
                    return k;
        }
        pfad.removeLast();
        zustand[m] = 2;
        return {};
    };
    for (auto it = g.cbegin(); it != g.cend(); ++it)
        if (zustand.value(it.key()) == 0)
            if (const QString k = besuche(it.key()); !k.isEmpty())
                return k;
    return {};
}

} // namespace

void TestKernModule::includesOhneKreis() {
    const QString kern = QStringLiteral(WW_FIXTURES "/../../src/core");
    const Graph g = includeGraph(kern);
    // The graph was read: the folders are there and depend on one another.
    QVERIFY(g.contains(QStringLiteral("depot")));
    QVERIFY(g.contains(QStringLiteral("historie")));
    QVERIFY(g.value(QStringLiteral("depot")).contains(QStringLiteral("historie")));
    const QString k = kreis(g);
    QVERIFY2(k.isEmpty(), qPrintable(QStringLiteral("Kreis der Includes: ") + k));
}

QTEST_GUILESS_MAIN(TestKernModule)
#include "tst_kernmodule.moc"
