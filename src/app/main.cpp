#include "German.h"
#include "Hilfe.h"
#include "MainWindow.h"

#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QIcon>

namespace {

// --help (and --man, which the build uses for the manual page) need no window
// and no display, so they are answered before the application starts.
bool textAusgabe(int argc, char** argv, int* ende) {
    if (argc != 2)
        return false;
    const char* a = argv[1];
    QString text;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
        text = ww::app::hilfeText() + u'\n';
    else if (std::strcmp(a, "--man") == 0)
        text = ww::app::handbuchSeite();
    else
        return false;
    const QByteArray bytes = text.toUtf8();
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
                    std::fflush(stdout) == 0;
    *ende = ok ? 0 : 1;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int ende = 0;
    if (textAusgabe(argc, argv, &ende))
        return ende;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wertwacht"));
    QApplication::setDesktopFileName(QStringLiteral("wertwacht"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wertwacht.svg")));
    ww::installGerman(app);
    // The window shows the book at once; its check and backup copy run meanwhile.
    ww::TForm_main window(nullptr, ww::Startpruefung::NachDemFenster);
    if (window.startFailed())
        return 1;
    window.show();
    return QApplication::exec();
}
