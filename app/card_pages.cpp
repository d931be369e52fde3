#include "app/card_pages.h"

#include "cards/iso15693/iso15693_page.h"
#include "cards/mifare/mifare_page.h"
#include "cards/typeb/typeb_page.h"
#include "cards/ultralight/ultralight_page.h"
#include "ui/page.h"

const std::vector<CardPageEntry>& cardPages() {
    static const std::vector<CardPageEntry> pages = {
        {2, createMifarePage},
        {3, createUltralightPage},
        {4, createTypeBPage},
        {5, createIso15693Page},
    };
    return pages;
}
