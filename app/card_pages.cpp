#include "app/card_pages.h"

#include "cards/iso15693/iso15693_page.h"
#include "cards/mifare/mifare_page.h"
#include "cards/typeb/typeb_page.h"
#include "cards/ultralight/ultralight_page.h"
#include "ui/page.h"

const std::vector<CardPageEntry>& cardPages() {
    static const std::vector<CardPageEntry> pages = {
        {2, "mifare", createMifarePage},
        {3, "ultralight", createUltralightPage},
        {4, "typeb", createTypeBPage},
        {5, "iso15693", createIso15693Page},
    };
    return pages;
}
