#include "app/card_pages.h"

#include "app/main_window.h"
#include "ui/page.h"

const std::vector<CardPageEntry>& cardPages() {
    static const std::vector<CardPageEntry> pages;
    return pages;
}

void wireCardPages(TForm1&) {}
