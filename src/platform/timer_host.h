// The receiver of timers started with QObject::startTimer. Every start gets its own timer
// id, so an owner that remembers the id of each arming can tell a firing of the current
// arming from a late one of an arming it has since restarted or stopped.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QTimerEvent;

namespace korvex::platform {

class TimerHost final : public QObject {
  public:
    explicit TimerHost(std::function<void(int timerId)> fired);

    // Starts a one-shot precise timer; returns its id, 0 when Qt could not start one.
    int StartOneShot(std::int64_t delayMs);
    // Stops the timer with this id; 0 does nothing.
    void Stop(int timerId);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    std::function<void(int)> m_fired;
};

}  // namespace korvex::platform
