#ifndef REGISTERCLOUDRECORDS_H
#define REGISTERCLOUDRECORDS_H

// Registers the shared records under their meta type names ("USERINFO", "APPLICATION",
// "QList<APPLICATION>", "RESOURCES_INFO", "QList<RESOURCES_INFO>") so queued signals
// carry them. Safe to call more than once and from any thread.
void registerCloudRecords();

#endif
