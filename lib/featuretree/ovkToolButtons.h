#pragma once

// The tool buttons of the feature tree's tool bar: a collection of buttons (each a 25 x 25 framework button) laid
// out one after the other, downwards or rightwards, with the glyphs of an image list.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class TovkBitBtn;
class TovkImageList;
class TovkToolButtons;

enum TovkToolBarOrientation { tbVertical, tbHorizontal };

class TovkToolButton {
public:
    // Raises EovkException without a collection.
    explicit TovkToolButton(TovkToolButtons *Collection);
    ~TovkToolButton();
    TovkToolButton(const TovkToolButton &) = delete;
    TovkToolButton &operator=(const TovkToolButton &) = delete;

    QAction *Action() const;
    void setAction(QAction *Value);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool Value);
    QString Hint() const { return m_hint; }
    void setHint(const QString &Value);
    std::function<void()> OnClick;
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int Value);
    bool Visible() const { return m_visible; }
    void setVisible(bool Value);
    TovkBitBtn *Button() const { return m_button; }

private:
    friend class TovkToolButtons;
    void changed();

    TovkToolButtons *m_collection;
    TovkBitBtn *m_button = nullptr;
    bool m_enabled = true;
    QString m_hint;
    int m_imageIndex = -1;
    bool m_visible = true;
};

class TovkToolButtons {
public:
    TovkToolButtons() = default;
    ~TovkToolButtons();
    TovkToolButtons(const TovkToolButtons &) = delete;
    TovkToolButtons &operator=(const TovkToolButtons &) = delete;

    int Count() const { return m_buttons.size(); }
    TovkToolButton *GetItem(int Index) const { return m_buttons.at(Index); }
    TovkToolButton *Add();
    int Left = 1;
    int Top = 1;
    TovkToolBarOrientation Orientation = tbVertical;
    std::function<void()> OnChange;
    // Places the visible buttons in the panel and gives them their glyphs.
    void RefreshButtons(QWidget *APanel, TovkImageList *AImages);

private:
    friend class TovkToolButton;
    void changed();

    QList<TovkToolButton *> m_buttons;
};
