#pragma once

#include <QString>

// Whether a newer release is out: the date the vendor publishes for the subject ("tmp.ini",
// downloaded) against the date of the installed copy ("predate.ini"), both in the program folder.

// The release date of an INI file: key Date of section File1, "yyyy-mm-dd"; today's date in that
// form when the file, the section or the key is missing.
QString ReleaseDate(const QString& iniPath);

// An update is due when the published date is later than the installed one.
bool UpdateDue(const QString& programFolder);

// Downloads `url` (a plain GET, following up to three redirects) and, once the whole body has
// arrived with a success status, writes it to `file` in one step (a temporary file renamed over
// it), so that a failed or cut download leaves the previous file whole. Bounded by connect and
// total time-outs; blocking: meant for a worker thread. Empty on success, otherwise why it failed.
QString DownLoadFile(const QString& url, const QString& file);

// Whether the system reports a network connection (online, or to a site or the local network
// only). The system's reachability is asked on the application's thread; elsewhere, or when it
// does not know, an interface other than loopback that is up with a routable address counts.
bool NetCheckMacAttachNet();
