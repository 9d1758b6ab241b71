#pragma once

// The framework's scroll box: the wheel moves it one step further than the platform does, and a standard form
// hears of its mouse-ups for its panel moving.

#include <QScrollArea>

class TovkScrollBox : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool MoveContainer MEMBER MoveContainer)
public:
    explicit TovkScrollBox(QWidget *parent = nullptr);

    bool MoveContainer = false;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
