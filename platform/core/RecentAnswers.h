#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The answers of a pure function for its last few questions, the oldest replaced first. For a thread's loop that
// asks the same few questions again and again; a question is compared whole, so a changed one is answered anew.
template <typename Question, typename Answer, std::size_t Capacity> class RecentAnswers {
public:
    const Answer *find(const Question &Asked) const
    {
        for (std::size_t i = 0; i < m_used; ++i)
            if (m_kept[i].first == Asked)
                return &m_kept[i].second;
        return nullptr;
    }

    const Answer &keep(Question Asked, Answer Given)
    {
        std::pair<Question, Answer> &slot = m_kept[m_next];
        slot = { std::move(Asked), std::move(Given) };
        m_next = (m_next + 1) % Capacity;
        if (m_used < Capacity)
            ++m_used;
        return slot.second;
    }

private:
    std::array<std::pair<Question, Answer>, Capacity> m_kept {};
    std::size_t m_next = 0;
    std::size_t m_used = 0;
};
