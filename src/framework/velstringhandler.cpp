#include "velstringhandler.h"

QString VelStringHandler::csqueeze(const QString &text, int maxLength)
{
    if (text.size() <= maxLength || maxLength < 0)
        return text;
    if (maxLength < 2)
        return text.left(maxLength);
    // One character goes to the ellipsis; the rest is split between both ends,
    // the beginning getting the odd one.
    const int kept = maxLength - 1;
    const int head = (kept + 1) / 2;
    const int tail = kept - head;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}
