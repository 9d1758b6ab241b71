#pragma once

// What the standard form asks of a feature tree, which is built on a floor above the forms: the height of the
// description area below the tree, kept among the form's stored layouts.
class IovkFeatureTree {
public:
    virtual ~IovkFeatureTree() = default;
    virtual int HeightBeschreibung() const = 0;
    // The tree may keep less than asked, to stay visible itself.
    virtual void setHeightBeschreibung(int Value) = 0;
};
