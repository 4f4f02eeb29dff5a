// The windows that the main window creates and shows before their own issues fill them: the
// four long-lived windows (created at start-up after the main window, in this order, living
// for the whole run) and the two per-use modal ones. Each carries its class name as the
// window name the rest of the program looks for.
#pragma once

#include <QDialog>
#include <QWidget>

namespace korvex::shell {

class TKVNPassword final : public QDialog {
  public:
    explicit TKVNPassword(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName("KVNPassword");
    }
};

class TRampSoak final : public QWidget {
  public:
    explicit TRampSoak(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
        setObjectName("RampSoak");
    }
};

class TLevelAndHide final : public QWidget {
  public:
    explicit TLevelAndHide(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
        setObjectName("LevelAndHide");
    }
};

class TPRecord final : public QDialog {
  public:
    explicit TPRecord(QWidget* parent = nullptr) : QDialog(parent) { setObjectName("PRecord"); }
};

class TFWUpdate final : public QDialog {
  public:
    explicit TFWUpdate(QWidget* parent = nullptr) : QDialog(parent) { setObjectName("FWUpdate"); }
};

}  // namespace korvex::shell
