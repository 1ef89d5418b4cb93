<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="stage_tiles" tilewidth="64" tileheight="64" tilecount="72" columns="9">
 <image source="stage_tiles.png" width="576" height="512"/>
</tileset>
