#pragma once
// Debian's Chromium, headless, as a renderer of our own pages: it loads a local page, runs its
// scripts and hands back the page as it then stands. Runs without a display, with a fresh
// profile that is removed afterwards, no network services, and the sandbox off only for root
// (Chromium refuses to run as root with it).
#include <string>

// The DOM of `url` after its scripts ran; false with `error` when Chromium is missing, fails or
// takes longer than `timeoutSeconds`.
bool DumpPageDom(const std::string& url, double timeoutSeconds, std::string& dom, std::string& error);

// Bytes from base64 text (whitespace ignored); false when it is not base64.
bool DecodeBase64(const std::string& text, std::string& bytes);
