"""Drawing, sound and particle makers for the placeholder asset pack (see ../README.md)."""
