#pragma once

// The plain notification of the controls' events: who sent it.

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject *Sender)>;
