// libtolvane.so is made of the folder libraries only.
