// The pictures live in this library's resources; this file only anchors it.
namespace images { int anchor = 0; }
