#pragma once

/// Makes every window dark and ours, whatever the desktop's appearance, and starts the focus rings.
/// Call it once, right after the application object exists.
void applyTheme();
