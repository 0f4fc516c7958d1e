/*
 * Hands a font to the printer, skipping one already set.
 */
#include "project/panes/PrinterDevice.h"

void CPrinterDevice::SetFont(const sv::Font& font) {
    if (m_hasFont && font == m_printer.GetFont())
        return;
    m_hasFont = true;
    m_printer.SetFont(font);
}
