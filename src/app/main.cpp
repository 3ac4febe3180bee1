#include "German.h"
#include "MainWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wertwacht"));
    QApplication::setDesktopFileName(QStringLiteral("wertwacht"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wertwacht.svg")));
    ww::installGerman(app);
    ww::TForm_main window;
    if (window.startFailed())
        return 1;
    window.show();
    return QApplication::exec();
}
