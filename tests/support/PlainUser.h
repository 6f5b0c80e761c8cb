#pragma once

// The superuser may write any file, so a test about files its user cannot
// write runs as a plain user. Run as the superuser, the test calls
// runAsPlainUser() and returns: it runs the current test function (and data
// row) again in a process of the user "nobody" and records its outcome here.
namespace PlainUser {

bool isSuperuser();
void runAsPlainUser();

}  // namespace PlainUser
