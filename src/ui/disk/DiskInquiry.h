#pragma once

#include <QString>

struct DiskPageItem;

/// The folder in which an agent is asked about the item. It is the home folder once the item is gone.
QString inquiryPath(const DiskPageItem &item, const QString &home);

/// Describes the item to an agent, and asks it to explain without touching anything.
QString inquiryPrompt(const DiskPageItem &item);
