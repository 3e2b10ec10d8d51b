// Built up by the windows of this folder.
