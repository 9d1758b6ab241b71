#pragma once

// A scripted text editor installed behind the memos' hook while it lives: it records each request and answers
// with the queued reply (confirmed with a text, or cancelled). A call without a queued reply fails the test and
// counts as cancelled.

#include "lib/controls/MemoEditHook.h"

#include <QList>
#include <QQueue>

#include <gtest/gtest.h>

class ScriptedMemoEditor {
public:
    ScriptedMemoEditor()
    {
        setMemoEditTextHook([this](const MemoEditRequest &request, QString &result) {
            requests.append(request);
            if (m_replies.isEmpty()) {
                ADD_FAILURE() << "the text editor was opened without a scripted reply";
                return false;
            }
            const auto [confirmed, text] = m_replies.dequeue();
            if (confirmed)
                result = text;
            return confirmed;
        });
    }
    ~ScriptedMemoEditor() { setMemoEditTextHook({}); }
    ScriptedMemoEditor(const ScriptedMemoEditor &) = delete;
    ScriptedMemoEditor &operator=(const ScriptedMemoEditor &) = delete;

    void confirm(const QString &text) { m_replies.enqueue({ true, text }); }
    void cancel() { m_replies.enqueue({ false, QString() }); }

    QList<MemoEditRequest> requests;

private:
    QQueue<std::pair<bool, QString>> m_replies;
};
