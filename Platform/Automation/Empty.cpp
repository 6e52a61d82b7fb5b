// Test programs whose tests all come from registered checks need one source file.
