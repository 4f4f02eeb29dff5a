// The floor of korvex's start-up: a Qt Widgets main window with a menu and a line of Chinese
// text, maximised over the whole screen, as korvex shows its main window.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("Korvex控制器通讯程序 1.0017 版"));
    window.menuBar()->addMenu(QString::fromUtf8("通讯设定"));
    window.menuBar()->addMenu(QString::fromUtf8("程序集"));
    window.setCentralWidget(new QLabel(QString::fromUtf8("温控器通讯程序")));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
