#pragma once

#include <QByteArray>
#include <QString>

// The channel to a debug monitor program. A monitor listens on a local socket that is private to the user,
// named after the monitor's title; a sender finds it by that title and hands it one message at a time.
//
// A message on the wire: a header of two little-endian 32-bit numbers, the message kind and the byte count
// of the data, then the data. The monitor answers every message with one byte once it has handled it.

// Where a monitor with this title listens: in $XDG_RUNTIME_DIR when only this user can reach it, else in a
// private per-user folder below the temp folder. Empty when no folder that only this user can reach is available.
QString debugMonitorSocketPath(const QString &title);

// Connects to the monitor that listens under the title (keeping an open connection to it) and returns a
// handle above 0, or 0 when no monitor listens. Never waits for a monitor that is not there.
qint64 findDebugMonitor(const QString &title);

// Sends one message to the monitor found under the handle and waits until the monitor has handled it; the
// answer is ignored. Nothing happens for a handle that is not the current one or a monitor that has gone.
void sendDebugMonitorMessage(qint64 handle, quint32 kind, const QByteArray &data);

// The frame of one message, as the monitor reads it.
QByteArray debugMonitorFrame(quint32 kind, const QByteArray &data);
constexpr int kDebugMonitorHeaderSize = 8;
// Takes the first complete message from the front of buffer; false while the buffer holds no complete one.
bool takeDebugMonitorFrame(QByteArray &buffer, quint32 &kind, QByteArray &data);
