#pragma once

// The diagram window the artery commands (copy, extract, pictures) act on.

namespace korva {

class TDiagramForm;
class TKORVAMainMDI;

// The diagram window activated last; otherwise, when the document has
// exactly one artery (or the caller does not insist), the first artery's
// window. Null when there is none.
TDiagramForm *CurrentArteryForm(TKORVAMainMDI &main, bool insist);

} // namespace korva
