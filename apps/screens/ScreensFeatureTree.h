#pragma once

// The entry of the feature tree's window.

class ScreenShot;

void screenFeatureTree(ScreenShot &Shot);
